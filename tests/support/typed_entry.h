#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>

// Types `text` over the whole of an entry field as a user who selects its text does, key by key,
// then leaves the field with Tab.
inline void typeOverAndLeave(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}
