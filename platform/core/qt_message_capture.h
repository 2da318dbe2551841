#pragma once
// Records the messages Qt and its plugins log (qWarning and the like) on this thread while the
// object lives, for code that must know what a library only logs: the JPEG decoder reports a
// cut-off file, and the JPEG encoder a picture too large for the format, only as a warning.
// Every message still goes on to the handler installed before, so the log loses nothing.
//
// Captures nest; make and destroy them on one thread at a time (the user-interface thread).
#include <QList>
#include <QString>
#include <QtGlobal>

class QtMessageCapture {
public:
    struct Message {
        QString category; // such as "qt.gui.imageio.jpeg"; "default" for uncategorised ones
        QString text;
    };

    QtMessageCapture();
    ~QtMessageCapture();
    QtMessageCapture(const QtMessageCapture&) = delete;
    QtMessageCapture& operator=(const QtMessageCapture&) = delete;

    const QList<Message>& messages() const { return messages_; }
    // The text of the first message of `category` whose text holds any of `phrases` (letter case
    // ignored), or of the first message of `category` when no phrases are given; empty when there
    // is none.
    QString first(const QString& category, const QStringList& phrases = {}) const;
    // The text of the last message of `category` (a decoder's final error); empty when none.
    QString last(const QString& category) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QList<Message> messages_;
    Qt::HANDLE thread_;
    QtMessageHandler previous_;
    QtMessageCapture* outer_;
};
