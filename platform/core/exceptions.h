#pragma once

#include <QString>

#include <exception>
#include <string>

// The one exception hierarchy of the system. Every error the code raises is an `Exception`
// carrying its user-facing message; the subclasses let callers catch one kind of failure (a
// conversion, a 16-bit range check, a stream) without catching the rest.
//
// Messages keep the suite's "\r" line breaks; only the display turns them into new lines.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    ~Exception() override;

    const QString& message() const noexcept { return message_; }
    void setMessage(const QString& message);

    // The class name as the error boxes show it, such as "EConvertError".
    virtual QString className() const { return QStringLiteral("Exception"); }

    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Declares a subclass of `Base` named `Name` whose className() is "Name".
#define VYX_DECLARE_EXCEPTION(Name, Base)                                                          \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
        QString className() const override { return QStringLiteral(#Name); }                       \
    }

// A text that cannot be read as the wanted value, or a value that is not valid for the request.
VYX_DECLARE_EXCEPTION(EConvertError, Exception);
// A count, index or size that does not fit the range of its type: nothing wraps silently.
VYX_DECLARE_EXCEPTION(ERangeError, Exception);
// A file or stream that cannot be opened, read or written.
VYX_DECLARE_EXCEPTION(EStreamError, Exception);
