#include "admin/kodtablosu.h"

#include "core/db/database.h"
#include "core/params.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/dmderi.h"
#include "framework/menu.h"

namespace vx {

void ortakKodKilidi()
{
    if (u4ParamOku(QStringLiteral("OKODCHNGE")) != QLatin1String("H")) return;
    u4Uyari(QStringLiteral("Bu bilgiler üzerinde işlem yapamazsınız"));
    Abort();
}

bool hareketVar(Database& db, const QString& Table, const QString& Field, const QString& Value)
{
    if (!db.tableExists(Table)) return false;
    const QString sql = QStringLiteral("select count(*) as CNT from ") + db.dialect().quoteIdent(Table)
                        + QStringLiteral(" where ") + db.dialect().quoteIdent(Field) + QStringLiteral("=:V");
    return db.scalar(sql, {{QStringLiteral("V"), Value}}).toInt() > 0;
}

QPair<QString, QString> ikiParca(const QString& text)
{
    const int i = text.indexOf(u';');
    if (i < 0) return {text, QString()};
    return {text.left(i), text.mid(i + 1)};
}

void TfKodTablosu::dSetAfterPost()
{
    const QString kod = DonusAlani.isEmpty() ? QString() : dSet.FieldByName(DonusAlani).asString();
    TfBaseFormDBM::dSetAfterPost();
    if (KodDondur && !kod.isEmpty()) {
        auto back = std::move(KodDondur);
        KodDondur = nullptr;
        back(kod);
    }
}

void TfKodTablosu::onDegerYaz(const QList<QPair<QString, QString>>& fields)
{
    if (dSet.State() != DataSetState::Insert) {
        if (!dSet.Active()) dSet.Open();
        btnyeniClick();
    }
    if (dSet.State() != DataSetState::Insert) return;
    for (const auto& [name, value] : fields) dSet.FieldByName(name).setValue(value);
}

Database& TfKodTablosu::vt()
{
    return Baglanti ? *Baglanti : dbDeri().connection();
}

bool kodSorgusu(bool sorgu, const QString& table, const QString& baslik, QString& where, QString& top)
{
    return !sorgu || u4SorguEkrani(table, baslik, where, top);
}

QWidget* kodFormSahibi()
{
    return fmenu;
}

} // namespace vx
