#pragma once
// The service access code, kept beside the executable as a salted hash.
#include <QString>

namespace ServiceCode {

// File name below AppDir.
QString FileName();

// The code the setting is created with when missing.
QString DefaultCode();

// Creates the setting with the default code when the file is missing.
void EnsureExists();

enum class Verdict {
    Match,    // the code exactly: the stored one, or the delivered one while no setting file exists
    Mismatch, // another text
    Damaged,  // a setting that is there but unreadable or malformed: no text is the code
};

Verdict Check(const QString &typed);

// Check gives Match.
bool Matches(const QString &typed);

// What the operator is told where the setting is damaged: that it is, and
// how the delivered code comes back.
QString DamagedText();

// Stores a new code (four decimal digits); false when refused or not
// written, with why (the code itself, or the file-create error) in *why.
bool Set(const QString &code, QString *why = nullptr);

} // namespace ServiceCode
