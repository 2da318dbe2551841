#pragma once
// What every date field must hold once the user has left it.
#include "platform/widgets/picture_fields.h"

#include <QStringList>

#include <gtest/gtest.h>

// Either a date that the field shows in full and returns, the focus gone on and nothing said; or
// no date, then a blank field left without a word, or the text said to be invalid with the focus
// kept. `typed` names the case.
inline void expectShownIsUsed(const DatePictureField& field, const QWidget& next,
    const QStringList& messages, const QString& typed)
{
    const QString shown = field.displayText();
    const QDate date = field.date();
    const std::string name = typed.toStdString();
    if (date.isValid()) {
        EXPECT_EQ(shown, DatePictureField::format(date)) << name;
        EXPECT_GE(date.year(), 1000) << name;
        EXPECT_TRUE(messages.isEmpty()) << name;
        EXPECT_TRUE(next.hasFocus()) << name;
    } else if (shown.trimmed().isEmpty()) {
        EXPECT_TRUE(messages.isEmpty()) << name;
    } else {
        EXPECT_EQ(messages, QStringList{ "Invalid date: " + shown.simplified() }) << name;
        EXPECT_TRUE(field.hasFocus()) << name;
    }
}
