#pragma once
// The reader's command bytes and parameter numbers, written once.
#include <QByteArray>

namespace Protocol {

// Every command begins with this byte (the letter O).
constexpr char Lead = 0x4F;
// A command proper is four bytes; the closing 00 some commands carry is not part of it.
constexpr qsizetype CommandLength = 4;

inline const QByteArray cmdConnectCheck = QByteArray::fromHex("4F010101");
inline const QByteArray cmdReadSheet = QByteArray::fromHex("4F01010200"); // with its closing 00
inline const QByteArray cmdReadSheetConsole = QByteArray::fromHex("4F010102"); // without it
inline const QByteArray cmdDoubleSheetCalibration = QByteArray::fromHex("4F010105");
inline const QByteArray cmdPaperPathCleaning = QByteArray::fromHex("4F04010600");
inline const QByteArray cmdReadSensorValues = QByteArray::fromHex("4F040104");
inline const QByteArray cmdSolenoidTest = QByteArray::fromHex("4F040101");
inline const QByteArray cmdMotorTest = QByteArray::fromHex("4F040102");
inline const QByteArray cmdOpenEyes = QByteArray::fromHex("4F040103");
inline const QByteArray cmdReadEyeValues = QByteArray::fromHex("4F010104");

constexpr quint8 cmdSetParameter = 0x02;
constexpr quint8 prmTmCount = 0x01;
constexpr quint8 prmTray = 0x04;
constexpr quint8 prmExit = 0x05;
constexpr quint8 prmDoubleSheet = 0x06;
constexpr quint8 prmDoubleSheetWait = 0x08;
constexpr quint8 prmDoubleSheetDiff = 0x09;

// 4F 02 p: a parameter command before its value byte.
inline QByteArray SetParameterPrefix(quint8 parameter)
{
    QByteArray b;
    b += Lead;
    b += char(cmdSetParameter);
    b += char(parameter);
    return b;
}

// 4F 02 p v: one parameter with its value byte.
inline QByteArray SetParameter(quint8 parameter, quint8 value) { return SetParameterPrefix(parameter) + char(value); }

// The definition's timing-mark count as definition loading sends it: with a closing 00.
inline QByteArray TellTmCount(quint8 rows) { return SetParameter(prmTmCount, rows) + '\0'; }

} // namespace Protocol
