#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vx {

// The reversible cipher of stored secrets: mail and SMS account passwords, the database
// and definition-file passwords of the installation settings. Output is two upper-case
// hexadecimal digits per byte of the text in Windows code page 1254, so values written by
// the earlier Windows program decipher unchanged. A character outside that code page is
// enciphered as "?". Login passwords are not kept with it (they are salted hashes).
//
// The multiplier, the addend and the start key are installation settings
// (InstallSettings::cipher() and cipherStartKey()); a value can only be deciphered with
// the triple that enciphered it.
class TSecurity {
public:
    TSecurity(std::uint16_t Multiplier, std::uint16_t Addend);

    QString Sifrele(const QString& S, std::uint16_t StartKey) const;
    // Never fails: an odd last digit is ignored, a pair that is not hexadecimal counts as 00.
    QString SifreCoz(const QString& HexText, std::uint16_t StartKey) const;

    std::uint16_t Multiplier;
    std::uint16_t Addend;
};

// Windows code page 1254 (Turkish). The seven bytes the code page leaves undefined map to
// the C1 controls of the same value, so every byte string survives a round trip.
QByteArray toCp1254(const QString& s);
QString fromCp1254(const QByteArray& b);

} // namespace vx
