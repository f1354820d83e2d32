// Pinyin initials for the search codes. GB2312 orders its level-1
// characters by reading, so a range of row-and-cell numbers gives their
// initial; every other character is looked up in the initials dictionary.
#include "CSysBLL.h"

#include "GbkCodec.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

#include "pinyin/PinyinInitials.inc"

constexpr char kLetters[] = "ABCDEFGHJKLMNOPQRSTWXYZ";
static_assert(sizeof(kLetters) - 1 == std::size(kPinyinInitialLists));

struct Range {
    int first;
    int last;
    char letter;
};

constexpr std::array<Range, 23> kLevel1Ranges{{
    {1601, 1636, 'A'}, {1637, 1832, 'B'}, {1833, 2077, 'C'}, {2078, 2273, 'D'}, {2274, 2301, 'E'},
    {2302, 2432, 'F'}, {2433, 2593, 'G'}, {2594, 2786, 'H'}, {2787, 3105, 'J'}, {3106, 3211, 'K'},
    {3212, 3471, 'L'}, {3472, 3634, 'M'}, {3635, 3721, 'N'}, {3722, 3729, 'O'}, {3730, 3857, 'P'},
    {3858, 4026, 'Q'}, {4027, 4085, 'R'}, {4086, 4389, 'S'}, {4390, 4557, 'T'}, {4558, 4683, 'W'},
    {4684, 4924, 'X'}, {4925, 5248, 'Y'}, {5249, 5589, 'Z'},
}};

// Sets letter to the range's initial when the number lies in a range;
// leaves it unchanged otherwise.
void FirstLetter(int rowCell, std::string& letter)
{
    for (const Range& r : kLevel1Ranges) {
        if (rowCell >= r.first && rowCell <= r.last) {
            letter.assign(1, r.letter);
            return;
        }
    }
}

using Index = std::vector<std::pair<char16_t, char>>;

// Each character with the first list (in letter order) that holds it.
Index BuildIndex()
{
    Index index;
    for (size_t list = 0; list < std::size(kPinyinInitialLists); ++list) {
        for (const char16_t* p = kPinyinInitialLists[list]; *p; ++p) {
            if (*p != u'\t')
                index.emplace_back(*p, kLetters[list]);
        }
    }
    std::stable_sort(index.begin(), index.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    index.erase(std::unique(index.begin(), index.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                index.end());
    return index;
}

// The dictionary letter of one character; a blank when no list holds it.
char FirstLetter(char16_t ch)
{
    static const Index index = BuildIndex();
    const auto it = std::lower_bound(index.begin(), index.end(), ch,
                                     [](const auto& entry, char16_t c) { return entry.first < c; });
    return it != index.end() && it->first == ch ? it->second : ' ';
}

char FirstLetter(const QString& oneCharacter)
{
    return oneCharacter.size() == 1 ? FirstLetter(char16_t(oneCharacter[0].unicode())) : ' ';
}

}  // namespace

int CSysBLL::GetFirstPY(std::string gbk, std::string& initials)
{
    initials.clear();
    if (gbk.empty())
        return 0;
    const auto byteAt = [&gbk](size_t i) { return i < gbk.size() ? static_cast<unsigned char>(gbk[i]) : 0U; };
    for (size_t i = 0; i < gbk.size();) {
        const unsigned lead = byteAt(i);
        if (lead < 0x80) {
            initials += char(lead);
            ++i;
            continue;
        }
        const unsigned trail = byteAt(i + 1);
        std::string letter;
        // Row-and-cell numbers exist only for GB2312 (both bytes A1..FE); a
        // GBK extension character would fall into a range by accident.
        if (lead >= 0xA1 && trail >= 0xA1 && trail <= 0xFE)
            FirstLetter(int(lead - 160) * 100 + int(trail - 160), letter);
        if (letter.empty()) {
            const char pair[2] = {char(lead), char(trail)};
            letter.assign(1, FirstLetter(GbkCodec::toUnicode(QByteArray(pair, 2))));
        }
        initials += letter;
        i += 2;
    }
    return byteAt(0) < 0x80 ? 1 : 0;
}

int CSysBLL::GetFirstPY(std::u16string text, std::u16string& initials)
{
    const QByteArray gbk = GbkCodec::fromUnicode(QString::fromStdU16String(text));
    std::string narrow;
    const int result = GetFirstPY(gbk.toStdString(), narrow);
    initials = GbkCodec::toUnicode(QByteArray::fromStdString(narrow)).toStdU16String();
    return result;
}

int CSysBLL::GetFirstPY(const QString& text, QString& initials)
{
    std::u16string out;
    GetFirstPY(text.toStdU16String(), out);
    initials = QString::fromStdU16String(out);
    return 1;
}

QString CSysBLL::GetFirstLetter(const QString& text)
{
    QString letters;
    letters.reserve(text.size());
    for (const QChar ch : text)
        letters += QChar::fromLatin1(FirstLetter(char16_t(ch.unicode())));
    return letters;
}
