#pragma once
#include <QString>

// The print options the designer keeps for one print kind, with the
// defaults of a kind that has no stored setup.
struct PrintOptions {
    int rowsPerPage = 18;
    int copies = 1;
    int entryCount = 2;
    int printFixedText = 1;
    int printTable = 1;
    int skipBlankRows = 1;
    int warn = 0;
    long textColor = 0;  // 0x00BBGGRR
    int left = 0;        // millimetres
    int top = 0;
    int orientation = 2;

    // The list prints have longer pages and lie on their side.
    [[nodiscard]] static PrintOptions ForKind(const QString& kind);
    // OtherPrintSet: fixed text, table, blank rows, warn, colour, orientation.
    [[nodiscard]] QString OtherText() const;
    // Reads the parts OtherPrintSet holds; a missing part keeps its option.
    void ReadOtherText(const QString& text);
};
