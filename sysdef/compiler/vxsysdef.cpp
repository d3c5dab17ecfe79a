// Compiles the system-definition source into VXSys.db.
#include "sysdef/compiler/sysdefsource.h"

#include "core/db/dberror.h"
#include "core/version.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

// Exit codes: 2 for a bad command line, 1 when loading, writing the database or opening an output
// fails, 0 on success.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString out, listing, rules, version = QString::fromLatin1(vx::kProgramVersion), dir;
    bool check = false, lenient = false;
    const QStringList args = app.arguments();
    // Starts at 1 because args[0] is the program name. An option that takes a value matches only
    // when another argument follows, so a trailing `--out` falls through to the usage message. If
    // several directories are given, the last one wins.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--out") && i + 1 < args.size()) out = args[++i];
        else if (a == QLatin1String("--listing") && i + 1 < args.size()) listing = args[++i];
        else if (a == QLatin1String("--rules") && i + 1 < args.size()) rules = args[++i];
        else if (a == QLatin1String("--version") && i + 1 < args.size()) version = args[++i];
        else if (a == QLatin1String("--check")) check = true;
        else if (a == QLatin1String("--lenient")) lenient = true;
        else if (!a.startsWith(QLatin1String("--"))) dir = a;
        else {
            std::fprintf(stderr, "usage: vxsysdef [--check] [--lenient] [--out VXSys.db] [--version V] [--listing FILE] [--rules FILE] SYSDEF_DIR\n");
            return 2;
        }
    }
    // `--check` lifts the need for an output option but doesn't suppress one: with `--check --out
    // X` the database is still written.
    if (dir.isEmpty() || (!check && out.isEmpty() && listing.isEmpty() && rules.isEmpty())) {
        std::fprintf(stderr, "usage: vxsysdef [--check] [--lenient] [--out VXSys.db] [--version V] [--listing FILE] [--rules FILE] SYSDEF_DIR\n");
        return 2;
    }
    vx::sysdef::Source src;
    // Loading comes before any output, so a faulty source leaves existing output files untouched.
    if (!src.load(dir, lenient)) {
        for (const QString& e : src.errors()) std::fprintf(stderr, "%s\n", qPrintable(e));
        std::fprintf(stderr, "%d error(s)\n", int(src.errors().size()));
        return 1;
    }
    try {
        if (!out.isEmpty()) src.write(out, version);
    } catch (const vx::DbError& e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.message()), qPrintable(e.sql()));
        return 1;
    }
    const auto save = [](const QString& path, const QString& text) {
        QFile f(path);
        // Opened without the Text flag, so newlines go out unchanged on every platform.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        f.write(text.toUtf8());
        return true;
    };
    // The database is already written here, so a listing that can't be opened ends with 1 but
    // leaves the new database in place.
    if (!listing.isEmpty() && !save(listing, src.listing())) return 1;
    if (!rules.isEmpty() && !save(rules, src.rules())) return 1;
    std::printf("%d tables, %d row files\n", int(src.tables().size()), int(src.rows().size()));
    return 0;
}
