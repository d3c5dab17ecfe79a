/*
 * Sets up the PostgreSQL login role of the program and the firm databases it owns. The password is
 * turned into a SCRAM-SHA-256 verifier here, so the role statement does not carry it in clear.
 * Creating, finding and dropping a database is left to DatabaseServer, while grantFirmDatabase
 * hands over an existing one. That step needs the role to exist already.
 */
#include "core/programrole.h"

#include "core/db/database.h"
#include "core/db/databaseserver.h"
#include "core/db/dberror.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace vx {

namespace {

QString ident(Database& db, const QString& name)
{
    return db.dialect().quoteIdent(name);
}

bool inRanges(char32_t c, std::initializer_list<std::pair<char32_t, char32_t>> ranges)
{
    for (const auto& [from, to] : ranges)
        if (c >= from && c <= to) return true;
    return false;
}

// The password as the server's SASLprep reads it: non-ASCII spaces as spaces, the
// characters mapped to nothing dropped, NFKC. A password it would refuse (controls,
// private use, non-characters) is taken byte for byte, as the server does.
QByteArray saslPrep(const QString& password)
{
    bool ascii = true;
    // Pure ASCII needs no mapping, and a control character in it would lead to the raw bytes below
    // anyway.
    for (QChar c : password) ascii = ascii && c.unicode() < 0x80;
    const QByteArray raw = password.toUtf8();
    if (ascii) return raw;
    QString mapped;
    // Goes by code points, not UTF-16 units, so that a character above U+FFFF is tested whole.
    for (char32_t c : password.toUcs4()) {
        // U+200B lies in the first test's ranges, so it becomes a space and is not dropped.
        if (inRanges(c, {{0x00A0, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200B}, {0x202F, 0x202F}, {0x205F, 0x205F},
                         {0x3000, 0x3000}}))
            mapped += u' ';
        else if (!inRanges(c, {{0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x1806, 0x1806}, {0x180B, 0x180D}, {0x200C, 0x200D},
                               {0x2060, 0x2060}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}}))
            mapped += QString::fromUcs4(&c, 1);
    }
    // The refusal test runs on the normalised text, which can differ from what was typed: U+00AA,
    // for one, becomes a plain "a".
    const QString prepared = mapped.normalized(QString::NormalizationForm_KC);
    for (char32_t c : prepared.toUcs4())
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || inRanges(c, {{0xE000, 0xF8FF}, {0xF0000, 0x10FFFF}, {0xFDD0, 0xFDEF},
                                                                  {0xFFF9, 0xFFFF}, {0xD800, 0xDFFF}}))
            return raw;
    return prepared.toUtf8();
}

} // namespace

// An empty salt asks for 16 fresh random bytes, so two calls with the same password give different
// verifiers. With a given salt the result is repeatable.
QString scramSha256Verifier(const QString& password, const QByteArray& salt, int iterations)
{
    QByteArray s = salt;
    if (s.isEmpty()) {
        s.resize(16);
        QRandomGenerator::system()->generate(s.begin(), s.end());
    }
    const QByteArray salted =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, saslPrep(password), s, iterations, 32);
    const auto hmac = [&salted](const char* text) {
        return QMessageAuthenticationCode::hash(QByteArray(text), salted, QCryptographicHash::Sha256);
    };
    // The client key itself is not kept, only its hash; the server key goes in as computed.
    const QByteArray storedKey = QCryptographicHash::hash(hmac("Client Key"), QCryptographicHash::Sha256);
    const QByteArray serverKey = hmac("Server Key");
    // The iteration count and salt are part of the text, because a login must repeat the same
    // derivation. With 4096 iterations it begins "SCRAM-SHA-256$4096:".
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(s.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

bool validDatabaseName(const QString& name)
{
    // One letter and up to 62 more characters make 63, the longest identifier a standard
    // PostgreSQL build keeps.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

// The server keeps a name in lower case, the way the dialect quotes it.
bool programRoleExists(Database& admin, const QString& role)
{
    return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = :R"), {{QStringLiteral("R"), role.toLower()}})
               .toInt() > 0;
}

// Returns true when the role is new. An existing role is altered instead, which replaces its
// password and sets the same attributes again, so the call can be repeated.
bool createProgramRole(Database& admin, const QString& role, const QString& password)
{
    // Role statements take no bound values: the verifier goes in as a quoted literal, and the
    // server stores a verifier as it is given.
    const QString attributes = QStringLiteral(" LOGIN NOSUPERUSER NOCREATEROLE NOCREATEDB NOREPLICATION NOBYPASSRLS PASSWORD ")
                               + admin.dialect().quoteLiteral(scramSha256Verifier(password));
    const bool exists = programRoleExists(admin, role);
    try {
        admin.exec((exists ? QStringLiteral("ALTER ROLE ") : QStringLiteral("CREATE ROLE ")) + ident(admin, role) + attributes);
    } catch (const DbError& e) {
        throw DbError(e.message()); // the statement holds the verifier: it goes no further
    }
    return !exists;
}

bool firmDatabaseExists(Database& admin, const QString& database)
{
    return DatabaseServer::existsOn(admin, database);
}

void createFirmDatabase(Database& admin, const QString& database, const QString& role)
{
    DatabaseServer::createOn(admin, database, role);
}

// Takes the name from the connection itself, since ALTER SCHEMA reaches only the database one is
// connected to. Run on another database, it would hand that one over.
void grantFirmDatabase(Database& adminOnFirm, const QString& role)
{
    const QString database = adminOnFirm.scalar(QStringLiteral("SELECT current_database()")).toString();
    adminOnFirm.exec(QStringLiteral("ALTER DATABASE ") + ident(adminOnFirm, database) + QStringLiteral(" OWNER TO ")
                     + ident(adminOnFirm, role));
    // A new database owner does not change who owns the schemas inside, so public is handed over
    // separately. Tables already in it keep their owners.
    adminOnFirm.exec(QStringLiteral("ALTER SCHEMA public OWNER TO ") + ident(adminOnFirm, role));
}

void dropFirmDatabase(Database& admin, const QString& database)
{
    DatabaseServer::dropOn(admin, database);
}

} // namespace vx
