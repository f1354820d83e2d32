#pragma once
#include <QtGlobal>

// The numbers the hosts and the .ndf files speak, kept in one place.
namespace Ndf {

// Object kinds as the hosts select them ("Type").
enum class ObjectType { Line = 1, Rectangle = 2, Table = 3, FixedText = 4, Picture = 5, FieldText = 8 };

// On which pages of a note an object prints.
enum class PageSet { All, First, Last };

// Page orientation as the hosts read and write it.
enum class Orientation { Portrait = 1, Landscape = 2 };

// Limits of the loader: templates may come from the network.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr int kMaxObjects = 5000;
constexpr int kMaxPicturePixels = 4096;
constexpr int kMaxColumns = 200;
constexpr int kMaxDepth = 32;

// The format version this code writes; files of a newer major are refused.
constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 0;

// OpenFile's answer for a loaded template (0 is a failure).
constexpr short kOpened = 2;

// Actions of the host.
enum class Action { PrinterSetup = 1, Print = 3, Preview = 4, PageSetup = 5 };

}  // namespace Ndf
