#include "core/password.h"

#include <QByteArray>

#include <sodium.h>

#include <stdexcept>

namespace vx {

namespace {

void sodiumHazirla()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("Şifre kütüphanesi başlatılamadı");
}

// Clears the bytes of the password once they have been used.
struct Silinen {
    QByteArray bytes;
    ~Silinen()
    {
        if (!bytes.isEmpty()) sodium_memzero(bytes.data(), size_t(bytes.size()));
    }
};

} // namespace

QString passwordHash(const QString& sifre)
{
    sodiumHazirla();
    const Silinen acik{sifre.toUtf8()};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, acik.bytes.constData(), static_cast<unsigned long long>(acik.bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("Şifre özeti oluşturulamadı");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& ozet, const QString& sifre)
{
    if (ozet.isEmpty()) return sifre.isEmpty();
    sodiumHazirla();
    const QByteArray stored = ozet.toLatin1();
    // A stored value longer than the format allows is not a hash of ours.
    if (stored.size() >= int(crypto_pwhash_STRBYTES)) return false;
    const Silinen acik{sifre.toUtf8()};
    return crypto_pwhash_str_verify(stored.constData(), acik.bytes.constData(),
                                    static_cast<unsigned long long>(acik.bytes.size()))
        == 0;
}

} // namespace vx
