/*
 * Finds one named stream in a compound file held in memory and copies its bytes out. open checks
 * the header, gathers the allocation table into m_fat and cuts the directory into m_entries;
 * stream then walks the root's children and reads the match through readMini or readSectors,
 * depending on its size. Both have chain turn a start id into a list of ids before they copy. open
 * must have returned true before stream runs, since stream uses m_entries[0] unchecked. The
 * members hold views into the caller's bytes, which must outlive the object.
 */
#include "CompoundFile.h"

#include <cctype>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kHeaderFatIds = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;

// Joins little-endian bytes by hand, so the host's byte order and alignment do not matter: 01 02
// 00 00 gives 0x0201 = 513. The uint8_t step keeps a signed char of 0x80 or more from spreading
// its sign over the higher bits. The caller must make sure that at + 3 lies inside d.
std::uint32_t U32(std::string_view d, std::size_t at)
{
    return std::uint32_t(std::uint8_t(d[at])) | std::uint32_t(std::uint8_t(d[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(d[at + 2])) << 16 | std::uint32_t(std::uint8_t(d[at + 3])) << 24;
}

std::uint16_t U16(std::string_view d, std::size_t at)
{
    return std::uint16_t(std::uint8_t(d[at]) | std::uint8_t(d[at + 1]) << 8);
}

class Compound {
public:
    bool open(std::string_view file);
    CompoundRead stream(std::string_view name, std::uint64_t maxBytes, std::string* out) const;

private:
    // The bytes of a sector; empty when the file has no such sector.
    std::string_view sector(std::uint32_t id) const;
    // The first `count` links of the chain from start through table; false
    // when it leaves the table first.
    static bool chain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint64_t count,
                      std::vector<std::uint32_t>* ids);
    bool readSectors(std::uint32_t start, std::uint64_t size, std::string* out) const;
    bool readMini(std::uint32_t start, std::uint64_t size, std::string* out) const;
    std::uint64_t entrySize(std::string_view entry) const;

    std::string_view m_file;
    std::size_t m_sectorSize = 0;
    std::uint64_t m_sectors = 0;
    bool m_wideSizes = false;  // version 4 stores 64-bit stream sizes
    std::uint32_t m_miniCutoff = 0;
    // Indexed by sector id; the value is the id of the next sector in the same chain.
    std::vector<std::uint32_t> m_fat;
    // In directory order, because the links between entries are indexes into this list.
    std::vector<std::string_view> m_entries;
};

bool Compound::open(std::string_view file)
{
    static constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    // The size test comes first because 512 bytes cover the fixed header: its last field, the 109
    // table ids, ends at 0x4C + 4 * 109 = 512.
    if (file.size() < 512 || file.substr(0, 8) != std::string_view(kSignature, 8) || U16(file, 0x1C) != 0xFFFE)
        return false;
    const unsigned shift = U16(file, 0x1E);
    // The shift allows sectors of 512 or 4096 bytes; the 6 is the shift of the small pieces, 1 <<
    // 6 = kMiniSectorSize.
    if ((shift != 9 && shift != 12) || U16(file, 0x20) != 6)
        return false;
    m_file = file;
    m_sectorSize = std::size_t(1) << shift;
    if (file.size() < m_sectorSize * 2)
        return false;
    // The header fills the place of one sector and a partial sector at the end is not counted:
    // 2600 bytes at 512 give 5 - 1 = 4, so ids 0 to 3 are valid.
    m_sectors = file.size() / m_sectorSize - 1;
    m_wideSizes = U16(file, 0x1A) >= 4;
    m_miniCutoff = U32(file, 0x38);

    // The sectors of the allocation table: 109 listed in the header, the
    // rest in a chain of list sectors, each ending with the next one's id.
    const std::uint32_t fatSectors = U32(file, 0x2C);
    std::uint32_t listSector = U32(file, 0x44);
    const std::uint32_t listSectors = U32(file, 0x48);
    // With both counts held to the sectors present, the reserve for m_fat below cannot ask for
    // more bytes than the file has.
    if (fatSectors > m_sectors || listSectors > m_sectors)
        return false;
    std::vector<std::uint32_t> fatIds;
    for (std::size_t i = 0; i < kHeaderFatIds && fatIds.size() < fatSectors; ++i)
        fatIds.push_back(U32(file, 0x4C + 4 * i));
    const std::size_t perSector = m_sectorSize / 4;
    for (std::uint32_t n = 0; n < listSectors && fatIds.size() < fatSectors; ++n) {
        const std::string_view list = sector(listSector);
        if (list.empty())
            return false;
        // The last slot is left out because it is the link: a 512-byte list sector has 128 slots,
        // 127 with table ids and slot 127 with the next list sector.
        for (std::size_t i = 0; i + 1 < perSector && fatIds.size() < fatSectors; ++i)
            fatIds.push_back(U32(list, 4 * i));
        listSector = U32(list, 4 * (perSector - 1));
    }
    if (fatIds.size() < fatSectors)
        return false;
    m_fat.reserve(fatIds.size() * perSector);
    for (std::uint32_t id : fatIds) {
        const std::string_view s = sector(id);
        if (s.empty())
            return false;
        for (std::size_t i = 0; i < perSector; ++i)
            m_fat.push_back(U32(s, 4 * i));
    }

    // The directory: its chain runs to the end mark, never longer than the
    // file has sectors.
    std::uint32_t id = U32(file, 0x30);
    for (std::uint64_t n = 0; id != kEndOfChain; ++n) {
        const std::string_view s = sector(id);
        // The count ends a chain that loops, which would otherwise add entries forever. The test
        // against m_fat guards the lookup that follows.
        if (n >= m_sectors || s.empty() || id >= m_fat.size())
            return false;
        for (std::size_t at = 0; at + kEntrySize <= s.size(); at += kEntrySize)
            m_entries.push_back(s.substr(at, kEntrySize));
        id = m_fat[id];
    }
    // Entry 0 is the root storage.
    return !m_entries.empty() && std::uint8_t(m_entries[0][0x42]) == 5;
}

std::string_view Compound::sector(std::uint32_t id) const
{
    if (id >= m_sectors)
        return {};
    return m_file.substr((std::size_t(id) + 1) * m_sectorSize, m_sectorSize);
}

bool Compound::chain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint64_t count,
                     std::vector<std::uint32_t>* ids)
{
    // A chain longer than its table would have to repeat an id, so it is refused before anything
    // is collected. In the loop each id is checked before it is used as an index, which also turns
    // away an end mark met too early. A count of 0 succeeds without looking at start, and what
    // follows the last link needed is not examined.
    if (count > table.size())
        return false;
    ids->clear();
    std::uint32_t id = start;
    for (std::uint64_t n = 0; n < count; ++n) {
        if (id >= table.size())
            return false;
        ids->push_back(id);
        id = table[id];
    }
    return true;
}

bool Compound::readSectors(std::uint32_t start, std::uint64_t size, std::string* out) const
{
    std::vector<std::uint32_t> ids;
    // Testing size against the file first bounds the reserve below and keeps the rounding up from
    // overflowing. 1000 bytes in 512-byte sectors need (1000 + 511) / 512 = 2 links.
    if (size > m_file.size() || !chain(m_fat, start, (size + m_sectorSize - 1) / m_sectorSize, &ids))
        return false;
    out->clear();
    out->reserve(std::size_t(size));
    for (std::uint32_t id : ids) {
        const std::string_view s = sector(id);
        if (s.empty())
            return false;
        // The last sector is cut to what is still wanted: for 1000 bytes the second append takes
        // 1000 - 512 = 488.
        out->append(s.substr(0, std::size_t(size) - out->size()));
    }
    return true;
}

bool Compound::readMini(std::uint32_t start, std::uint64_t size, std::string* out) const
{
    // The small streams live in 64-byte pieces of the root's own stream,
    // chained through the mini allocation table.
    std::string mini;
    std::string tableBytes;
    // The root entry's start and size describe the stream that holds all the pieces, and the
    // header gives the start and sector count of their table. Both lie in ordinary sectors, so
    // readSectors checks them too.
    if (!readSectors(U32(m_entries[0], 0x74), entrySize(m_entries[0]), &mini) ||
        !readSectors(U32(m_file, 0x3C), std::uint64_t(U32(m_file, 0x40)) * m_sectorSize, &tableBytes))
        return false;
    std::vector<std::uint32_t> table(tableBytes.size() / 4);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = U32(tableBytes, 4 * i);
    std::vector<std::uint32_t> ids;
    // The ids count 64-byte pieces here, not file sectors, so they go through this table and not
    // m_fat. 100 bytes need 2 pieces.
    if (!chain(table, start, (size + kMiniSectorSize - 1) / kMiniSectorSize, &ids))
        return false;
    out->clear();
    for (std::uint32_t id : ids) {
        const std::size_t at = std::size_t(id) * kMiniSectorSize;
        // Every piece must lie whole inside the root's stream, even if only part of it is wanted:
        // piece 3 needs mini to hold 256 bytes.
        if (at + kMiniSectorSize > mini.size())
            return false;
        out->append(mini, at, std::min<std::size_t>(kMiniSectorSize, std::size_t(size) - out->size()));
    }
    return true;
}

std::uint64_t Compound::entrySize(std::string_view entry) const
{
    // Before version 4 the upper half is ignored, so whatever stands there cannot make a stream
    // look huge.
    const std::uint64_t low = U32(entry, 0x78);
    return m_wideSizes ? low | std::uint64_t(U32(entry, 0x7C)) << 32 : low;
}

CompoundRead Compound::stream(std::string_view name, std::uint64_t maxBytes, std::string* out) const
{
    auto named = [&](std::string_view entry) {
        const std::size_t bytes = U16(entry, 0x40);
        // The stored length is in bytes, two per character, and includes the closing zero: an
        // eight-letter name has 18, and (18 - 2) / 2 = 8. The limit of 64 keeps the comparison
        // inside the entry's name field.
        if (bytes < 2 || bytes > 64 || (bytes - 2) / 2 != name.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const std::uint16_t c = U16(entry, 2 * i);
            if (c >= 128 || std::tolower(c) != std::tolower(static_cast<unsigned char>(name[i])))
                return false;
        }
        return true;
    };
    // The root's children are a tree of siblings; a cycle in it stops the
    // walk once it has seen more entries than there are.
    std::vector<std::uint32_t> pending{U32(m_entries[0], 0x4C)};
    for (std::size_t seen = 0; !pending.empty(); ++seen) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        if (id == kNoEntry)
            continue;
        if (id >= m_entries.size() || seen > m_entries.size())
            return CompoundRead::Refused;
        const std::string_view entry = m_entries[id];
        if (std::uint8_t(entry[0x42]) == 2 && named(entry)) {
            const std::uint64_t size = entrySize(entry);
            const std::uint32_t start = U32(entry, 0x74);
            // The order matters: a stream over maxBytes is refused before either reader allocates
            // for it.
            const bool read =
                size <= maxBytes && (size < m_miniCutoff ? readMini(start, size, out) : readSectors(start, size, out));
            return read ? CompoundRead::Read : CompoundRead::Refused;
        }
        // These are the two sibling links. An entry's own child link at 0x4C is not followed, so a
        // stream inside a nested storage is not found.
        pending.push_back(U32(entry, 0x44));
        pending.push_back(U32(entry, 0x48));
    }
    return CompoundRead::NoSuchStream;
}

}  // namespace

CompoundRead ReadCompoundStream(std::string_view file, std::string_view name, std::uint64_t maxBytes,
                                std::string* stream)
{
    Compound compound;
    return compound.open(file) ? compound.stream(name, maxBytes, stream) : CompoundRead::Refused;
}
