/*
 * Checks that the server functions a report's SQL relies on can be called, by running each once in
 * a small SELECT whose result is dropped. The checks for FIFO_OrtFiyat and devirtutar run the
 * paracevir check first, so a missing paracevir is reported under its own name.
 */
#include "core/u4sqlfonk.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/dmderi.h"

namespace vx {

namespace {

// A call that reads nothing the report has not got: it fails only when the function is missing.
void requireFunction(const QString& name, const QString& probe, const Params& params)
{
    Database& db = dbDeri().connection();
    QString error;
    // The server's own message fills %2 below the text, and the probe statement travels with the
    // error.
    if (!db.tryExec(probe, params, &error))
        throw DbError(QStringLiteral("%1 işlevi veritabanında bulunamadı; firmaya sürüm değişikliği uygulanmalı.\r\n%2")
                          .arg(name, error),
                      probe);
}

} // namespace

void u4ParaCevirOlustur()
{
    requireFunction(QStringLiteral("paracevir"), QStringLiteral("SELECT paracevir(:K, :H, :T, :U)"),
                    {{QStringLiteral("K"), QString()},
                     {QStringLiteral("H"), QString()},
                     {QStringLiteral("T"), QVariant()},
                     {QStringLiteral("U"), QVariant()}});
}

void u4FifoOrtFiyatOlustur(const QString& DepoKod, const QString& RafKod, const QString& DovKod)
{
    u4ParaCevirOlustur();
    // A named parameter may stand in several places: :T is bound once, as NULL, and fills three
    // arguments.
    requireFunction(QStringLiteral("FIFO_OrtFiyat"),
                    QStringLiteral("SELECT FIFO_OrtFiyat(:S, :T, 'F', '', 0, 'D', :T, :T, :D, :R, :P)"),
                    {{QStringLiteral("S"), QString()},
                     {QStringLiteral("T"), QVariant()},
                     {QStringLiteral("D"), DepoKod},
                     {QStringLiteral("R"), RafKod},
                     {QStringLiteral("P"), DovKod}});
}

void u4DevirTutarOlustur()
{
    u4ParaCevirOlustur();
    // Three bindings cover all eight arguments, since :D and :T repeat.
    requireFunction(QStringLiteral("devirtutar"), QStringLiteral("SELECT devirtutar(:K, :D, :T, :D, :D, :D, :D, :T)"),
                    {{QStringLiteral("K"), QString()}, {QStringLiteral("D"), QString()}, {QStringLiteral("T"), QVariant()}});
}

} // namespace vx
