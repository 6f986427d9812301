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

// True when the text is the code exactly: the stored one, or the delivered
// one while no setting file exists. A setting that is there but unreadable
// or malformed matches nothing.
bool Matches(const QString &typed);

// Stores a new code (four decimal digits); false when refused or not written.
bool Set(const QString &code);

} // namespace ServiceCode
