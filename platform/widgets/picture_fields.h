#pragma once
// Entry fields with a picture mask. Each field fires OnChange (from Edit) on every text change.
// Text that cannot be read as a value when the user leaves the field (or presses Enter) is put
// back to the last value the field held, so the field always shows a value it can return; the
// date field instead says so and keeps the text and the focus.
//
// DatePictureField, picture "dd nnn yyyy": day, English month abbreviation, year ("05 Mar 2024"),
//   dates from 1 Jan 1000 to 31 Dec 9999. The year has four digits, or two for 2000-2099; a year
//   of one or three digits is no date. The date is typed as shown, with or without the blanks: a
//   blank or separator (space / - . ,) typed in the day or the month ends that part and moves on
//   to the next one (a one-digit day gets its leading zero), as does a letter typed after the
//   day's first digit, so "1 Jun 2026", "01 Jun 2026", "01jun2026" and "1jun2026" all give
//   "01 Jun 2026"; a blank or separator never fills a digit place. A part typed from its start
//   is typed afresh (what the field held there is dropped), so a date typed over the field's
//   date from its start is the date typed; a key typed inside a part overwrites that one place,
//   and a blank typed inside a day the user did not type steps over the day, keeping it. A
//   whole date pasted replaces the field's text, wherever the cursor stands. Once the entry is
//   settled (Enter, or leaving the field) the field shows its date in full ("01 Jun 26" becomes "01
//   Jun 2026"). A blank field is the empty date (a null QDate); setDate with a null or invalid
//   date, or one outside the range, blanks it. A complete text that is no date ("31 Feb 2026",
//   "01 Jun 202") is not silently replaced: leaving the field or pressing Enter shows
//   "Invalid date" and puts the focus back until the user corrects or clears the entry, and
//   meanwhile the field holds no date, so that nothing runs on a date the user did not choose.
// LongIntField, picture "iiiiiiiiii": at most 10 digits, values 0..2147483647; blank reads 0;
//   a typed blank, separator or letter is refused; setValue of a negative number raises
//   ERangeError.
#include "platform/widgets/controls.h"

#include <QDate>

#include <optional>

class PictureField : public Edit {
    Q_OBJECT
public:
    explicit PictureField(QWidget* parent = nullptr);

    // Whether the text shown can be read as a value of the field.
    bool holdsValue() const { return readable(displayText()); }

protected:
    // Whether the text as shown can be read as a value of the field.
    virtual bool readable(const QString& shown) const = 0;
    // What settling (Enter, or leaving the field) with a readable text does: by default it is
    // remembered as the last good text.
    virtual void acceptShownText() { keepShownText(); }
    // What leaving the field (for `reason`) with text that is no value does: by default the
    // last good text comes back.
    virtual void refuseShownText(Qt::FocusReason reason);
    // Remembers the text shown now as the last good one.
    void keepShownText();
    const QString& lastGoodText() const { return m_lastGoodText; }

    void focusOutEvent(QFocusEvent* event) override;

private:
    void settle(Qt::FocusReason reason);

    QString m_lastGoodText;
};

class DatePictureField : public PictureField {
    Q_OBJECT
public:
    explicit DatePictureField(QWidget* parent = nullptr);

    // The date shown; a null QDate when the field is blank or its text is no date.
    QDate date() const;
    void setDate(const QDate& date);
    bool isEmpty() const { return !date().isValid(); }

    // The years of the dates the field holds; a year below them is a slip, never a date.
    static constexpr int kFirstYear = 1000;
    static constexpr int kLastYear = 9999;

    // Reads a text laid out as the picture; nullopt when it is not a date, a null QDate when
    // it is blank.
    static std::optional<QDate> parse(const QString& shown);
    // The picture's text of a date, blank for a null date.
    static QString format(const QDate& date);

protected:
    bool readable(const QString& shown) const override { return parse(shown).has_value(); }
    void acceptShownText() override;
    void refuseShownText(Qt::FocusReason reason) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Pasted text is read as typed; a whole date replaces the field's text.
    void pasteText(const QString& text);
    // What one printable key typed does: the input mask's own typing, but for blanks and
    // separators, a letter that ends the day, and a part typed afresh from its start.
    void typeCharacter(QChar typed);
    // When `typed` will land on the first place of a part, selects the whole part so that the
    // key replaces it.
    void selectRestOfPartBegunBy(QChar typed);
    // For a blank or separator typed: ends the day or month part the cursor stands in after
    // something typed of it, and moves on to the next part.
    void endPartForSeparator();
    // With the cursor in the day after what is typed of it (at), gives a one-digit day its
    // leading zero and moves on to the month; false when the cursor is elsewhere.
    bool endDayAt(int at);

    bool m_refusing = false; // the message is up: focus changes meanwhile ask nothing more
};

class LongIntField : public PictureField {
    Q_OBJECT
public:
    explicit LongIntField(QWidget* parent = nullptr);

    qint32 value() const;
    void setValue(qint32 value);

protected:
    bool readable(const QString& shown) const override;
};
