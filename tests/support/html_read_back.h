#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// The texts of the runs of a report's HTML file read back by an XML reader, page by page, and
// the reader's complaint when the file is not well-formed markup.
struct HtmlReadBack {
    QList<QStringList> pages;
    QString error;
};

inline HtmlReadBack readHtmlBack(const QByteArray& html)
{
    HtmlReadBack back;
    QXmlStreamReader xml(html);
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"div" && xml.attributes().value(QStringLiteral("class")) == u"page")
            back.pages.append(QStringList());
        else if (xml.name() == u"span" && !back.pages.isEmpty())
            back.pages.last() << xml.readElementText();
    }
    if (xml.hasError())
        back.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return back;
}
