// The field-team, CRM and organiser libraries reach only the ones before them in the build
// order: a scan of the include lines of every source.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The scan reads the sources on disk, so the root is compiled in as VX_SOURCE_DIR and the result
// doesn't depend on the directory the test is started from.
const QString kSource = QStringLiteral(VX_SOURCE_DIR);

// Every include line under `folder` of `root` whose path starts with one of `forbidden`
// ("crm/"), as "file:line: path".
QStringList upwardIncludes(const QString& root, const QString& folder, const QStringList& forbidden)
{
    // Anchored at the line start, so an include behind "//" doesn't match, while spaces before and
    // after "#" do. Group 1 is the path without its quotes or angle brackets.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"));
    QStringList found;
    const QDir base(root);
    QDirIterator it(base.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // A file that can't be opened counts as a finding; skipping it would let the rule pass
            // on a source nobody read.
            found << path + QStringLiteral(": unreadable");
            continue;
        }
        int line = 0;
        while (!f.atEnd()) {
            ++line;
            const auto m = include.match(QString::fromUtf8(f.readLine()));
            if (!m.hasMatch()) continue;
            QString target = m.captured(1);
            // Leading "../" and "./" are cut one at a time, so "../../crm/a.h" is compared as
            // "crm/a.h". Without this a relative path would slip past the prefix test.
            while (target.startsWith(QLatin1String("../")) || target.startsWith(QLatin1String("./")))
                target = target.mid(target.indexOf(u'/') + 1);
            for (const QString& prefix : forbidden)
                if (target.startsWith(prefix))
                    found << QStringLiteral("%1:%2: %3").arg(base.relativeFilePath(path)).arg(line).arg(m.captured(1));
        }
    }
    return found;
}

struct Rule {
    const char* folder;
    QStringList forbidden;
};

// Must stand above kRules, which copies it during initialisation. The second test takes kRules[0]
// and kRules[1] by position, so "fieldteams" and "crm" have to stay the first two entries.
const QStringList kLater{QStringLiteral("fieldteams/"), QStringLiteral("crm/"), QStringLiteral("organiser/")};

// The three libraries in their order, and every folder before them, which must not link upward.
const Rule kRules[] = {
    {"fieldteams", {QStringLiteral("crm/"), QStringLiteral("organiser/")}},
    {"crm", {QStringLiteral("organiser/")}},
    {"core", kLater},
    {"framework", kLater},
    {"admin", kLater},
    {"reporting", kLater},
    {"messaging", kLater},
    {"accounts", kLater},
    {"stock", kLater},
    {"stockdocs", kLater},
    {"orders", kLater},
    {"quotations", kLater},
    {"finance", kLater},
    {"ledger", kLater},
    {"service", kLater},
    {"setup", kLater},
    {"smsgateway", kLater},
    {"testing", kLater},
};

void write(const QString& path, const QByteArray& text)
{
    // QFile creates the file but not its folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT_TRUE needs a void function and leaves only this helper; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(IncludeOrder, NoLibraryIncludesOneAfterIt)
{
    // A missing folder yields no files and so no findings. This known header proves that the root
    // is right before empty results count as a pass.
    ASSERT_TRUE(QFileInfo::exists(kSource + QStringLiteral("/fieldteams/registerforms.h")));
    for (const Rule& r : kRules)
        EXPECT_EQ(upwardIncludes(kSource, QString::fromLatin1(r.folder), r.forbidden), QStringList()) << r.folder;
}

// The scan itself: what it must catch and what it must let pass.
TEST(IncludeOrder, TheScanFindsAnUpwardInclude)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    write(root.filePath("fieldteams/ekiptakip.cpp"), "#include \"fieldteams/ekiptakip.h\"\n"
                                                     "#include \"core/dmderi.h\"\n"
                                                     "// #include \"organiser/pers.h\" was here\n"
                                                     "  #  include <crm/gorusmeler.h>\n");
    write(root.filePath("fieldteams/tests/plan_test.cpp"), "#include \"../organiser/amyworkday.h\"\n");
    write(root.filePath("crm/gorusmeler.cpp"), "#include \"fieldteams/ekiptakip.h\"\n#include \"organiser/istakip.h\"\n");
    // The extension is outside the name filters, so this upward include must not be reported.
    write(root.filePath("crm/notes.txt"), "#include \"organiser/istakip.h\"\n");
    write(root.filePath("organiser/istakip.cpp"), "#include \"crm/gorusmeler.h\"\n#include \"fieldteams/ekiptakip.h\"\n");

    QStringList fieldteams = upwardIncludes(root.path(), "fieldteams", kRules[0].forbidden);
    // QDirIterator promises no order.
    fieldteams.sort();
    EXPECT_EQ(fieldteams, QStringList({"fieldteams/ekiptakip.cpp:4: crm/gorusmeler.h",
                                       "fieldteams/tests/plan_test.cpp:1: ../organiser/amyworkday.h"}));
    EXPECT_EQ(upwardIncludes(root.path(), "crm", kRules[1].forbidden),
              QStringList({"crm/gorusmeler.cpp:2: organiser/istakip.h"}));
    // With nothing forbidden, even a file that includes both other libraries gives no finding.
    EXPECT_EQ(upwardIncludes(root.path(), "organiser", {}), QStringList());
}

} // namespace
