// The definition compiler's readers: a table block file and a row file, then the checks.
#include "fuzz/fuzzinput.h"
#include "sysdef/compiler/sysdefsource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vx::fuzz::Input in(data, size);
    const bool lenient = in.take<std::uint8_t>() & 1;
    vx::sysdef::Source s;
    s.parseBlocks(in.text(), QStringLiteral("schema/f.vxd"), QStringLiteral("f"));
    s.parseRows(in.text(), QStringLiteral("data/PARL.tsv"), QStringLiteral("PARL"));
    s.parseRows(QString::fromUtf8(in.rest()), QStringLiteral("data/YMENUSYS.tsv"), QStringLiteral("YMENUSYS"));
    s.validate(lenient);
    s.listing();
    return 0;
}
