#pragma once
#include <QString>

// The texts the pages give their balloon tips: "\r\n" breaks lines, runs
// of blanks are kept (some hints push a link to the right with them), and
// a few tags mark bold, italic, underlined or coloured text, line breaks and
// links <a msg="…">…</a>, whose msg is what a click reports back. Anything
// else that looks like markup (a customer name with "<" or "&") is shown
// as it stands.
namespace BalloonMarkup {

// The text as rich text for a text document; links get the link colour
// (#RRGGBB).
[[nodiscard]] QString ToHtml(const QString& text, const QString& linkColor);
// The msg of a link of ToHtml's output; empty for any other address.
[[nodiscard]] QString MessageOfLink(const QString& href);

}  // namespace BalloonMarkup
