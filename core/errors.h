#pragma once
// Errors that end a command and reach the application's error box.
#include <QString>
#include <stdexcept>

class EAppError : public std::runtime_error {
public:
    explicit EAppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A text that should have been a number.
class EConvertError : public EAppError {
public:
    using EAppError::EAppError;
};

// A file that cannot be created or written.
class EFCreateError : public EAppError {
public:
    using EAppError::EAppError;
};

// A file that cannot be opened or read.
class EFOpenError : public EAppError {
public:
    using EAppError::EAppError;
};

// Memory that could not be had, for a picture (Qt gives a null one) or
// anything else (std::bad_alloc, which the error box shows the same way).
class EOutOfMemory : public EAppError {
public:
    EOutOfMemory() : EAppError(QStringLiteral("Out of memory")) {}
};
