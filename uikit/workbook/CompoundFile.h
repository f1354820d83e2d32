#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Reads one stream of an OLE2 compound file (the container of an .xls)
// from the file's bytes, trusting none of them: every sector number, chain
// and size is checked against the file, and no chain is followed further
// than the stream needs. No Qt: it runs in the .xls helper process.
//
// The stream named `name` (ASCII, compared without case as the format
// does) among the children of the root storage goes into *stream.
// Refused: the bytes are no compound file or are damaged, or the stream is
// larger than maxBytes (told before any of it is read).
enum class CompoundRead { Read, NoSuchStream, Refused };
CompoundRead ReadCompoundStream(std::string_view file, std::string_view name, std::uint64_t maxBytes,
                                std::string* stream);
