#pragma once

#include "platform/report/page_model.h"

#include <QByteArray>
#include <QColor>

#include <vector>

// Turns finished pages into compact bytes and back, exactly: every length keeps its bits, every
// text its UTF-16 code units. Fonts and pen colours, which repeat on every item, are kept once in
// the codec's tables and written as their number there, and a position, size or font measure
// that equals the previous item's is left out, so a boxed table row costs a few bytes a cell
// beside its texts. Bytes are read back only by the codec that wrote them.
class PageCodec {
public:
    // Appends the page's bytes to `out`.
    void encode(const Page& page, QByteArray& out);
    // The page from bytes `encode` wrote; raises EStreamError when they are cut short or damaged.
    Page decode(const char* data, qsizetype size) const;

private:
    quint32 fontNumber(const PageFont& font);
    quint32 colorNumber(const QColor& color);

    std::vector<PageFont> fonts_;
    std::vector<QColor> colors_;
    // Where the last font and colour were found: they are usually the next ones asked for.
    size_t lastFont_ = 0;
    size_t lastColor_ = 0;
};
