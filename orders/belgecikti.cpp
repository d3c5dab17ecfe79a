/*
 * Gives the order and quotation forms the shared pieces around their documents: names for output
 * files and folders, two interchangeable output engines, small page widgets and picks from lists.
 * An engine is a set of functions that receive a BelgeCiktisi; one calls the report functions
 * directly, the other goes through the seams, and both pick prices the same way. The helpers that
 * write into a line put it into edit first.
 */
#include "orders/belgecikti.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/u4dosya.h"
#include "core/u4fiyat.h"
#include "core/u4numara.h"
#include "framework/datagrid.h"
#include "framework/dokyonet.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"
#include "reporting/exceldokum.h"
#include "reporting/formyazdir.h"
#include "stockdocs/belgekomut.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/stokfiyatsec.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolButton>

namespace vx {

QString klasorIcinAd(const QString& Ad)
{
    // The replacement is repeated because one pass can leave a new pair: "a...b" becomes "a..b"
    // and only then "a.b".
    QString s = u4DosyaAdiDuzelt(Ad);
    while (s.contains(QLatin1String(".."))) s.replace(QLatin1String(".."), QLatin1String("."));
    return safeBaseName(s);
}

// The format is compared trimmed and in upper case, so " kodu+evrakno " matches too. Code and
// number are joined with nothing between: "C01" and "A-7" give "C01A-7" before cleaning.
// TEKLIFKONU without a Konu falls through to the account code.
QString belgeCiktiAdi(const QString& Bicim, const QString& Kodu, const QString& EvrakNo, const QString* Konu)
{
    const QString b = Bicim.trimmed().toUpper();
    if (b == QLatin1String("EVRAKNO")) return klasorIcinAd(EvrakNo.trimmed());
    if (b == QLatin1String("KODU+EVRAKNO")) return klasorIcinAd(Kodu.trimmed() + EvrakNo.trimmed());
    if (Konu && b == QLatin1String("TEKLIFKONU")) return klasorIcinAd(Konu->trimmed());
    return klasorIcinAd(Kodu.trimmed());
}

// Only works out the path and creates nothing. With root "D:\Docs\" and parts "C01", "" and "A-7"
// the result is "D:/Docs/C01/A-7", provided cleaning leaves the parts as they are. An empty result
// means there is no usable folder, so callers must test for it.
QString altKlasor(const QString& Kok, const QStringList& Parcalar)
{
    QString kok = Kok.trimmed();
    kok.replace(u'\\', u'/');
    if (kok.isEmpty()) return QString();
    QString yol = QDir::cleanPath(kok);
    for (const QString& p : Parcalar) {
        QString temiz;
        if (p.trimmed().isEmpty()) continue;
        // One part that cannot be cleaned voids the whole path; leaving it out would put the files
        // in a folder higher up.
        if (!cleanSubfolder(klasorIcinAd(p.trimmed()), temiz) || temiz.isEmpty()) return QString();
        yol += u'/' + temiz;
    }
    return pathUnder(yol, kok) ? yol : QString();
}

AktiviteDugmeleri aktiviteDugmeleriKur(QWidget& sayfa, DataGrid& grid, const AktiviteKomutlari& k)
{
    auto* serit = new QHBoxLayout;
    serit->setContentsMargins(2, 2, 2, 0);
    const auto dugme = [&](const char* ad, const char* baslik, const std::function<void()>& f) {
        QToolButton* b = belgeAracDugmesi(&sayfa, ad, baslik);
        serit->addWidget(b);
        // A command that is not given still gets its button, but without a connection.
        if (f) QObject::connect(b, &QToolButton::clicked, &sayfa, guarded([f] { f(); }));
        return b;
    };
    // A braced list is evaluated from left to right, so the buttons enter the strip in the order
    // of the struct's members.
    AktiviteDugmeleri d{dugme("btnYeniAktivite", "Yeni Aktivite", k.yeni), dugme("btnAktiviteMail", "E-Mail", k.mail),
                        dugme("btnAktiviteSms", "SMS", k.sms), dugme("btnAktiviteFaks", "Faks", k.faks)};
    serit->addStretch(1);
    if (auto* kutu = qobject_cast<QBoxLayout*>(sayfa.layout())) kutu->insertLayout(0, serit);
    if (k.ac)
        QObject::connect(&grid, &DataGrid::activated, &sayfa, guarded([&grid, f = k.ac] {
                             DataSet* d = grid.dataSet();
                             if (d && d->Active() && !d->IsEmpty()) f();
                         }));
    return d;
}

namespace {

// Data sets named by the form take precedence; without them the owner is worked out from the form
// and its header data set.
PrintOwner ciktiSahibi(const BelgeCiktisi& c)
{
    return c.sahipVerileri.isEmpty() ? printOwnerOf(c.form, {c.baslik}) : PrintOwner{c.form, c.sahipVerileri};
}

} // namespace

// The engine is built once and shared. The owner passed to the report functions is a local, so its
// address is valid only until the call returns.
const CiktiMotoru& raporCiktiMotoru()
{
    static const CiktiMotoru m{
        [](const BelgeCiktisi& c) {
            const PrintOwner o = ciktiSahibi(c);
            FormYazdir(c.tasarim, c.rapNo, c.satirlar, c.baslik, c.kart, QStringLiteral("KODU"), c.kartKodu, &o,
                       QString(), 0);
        },
        [](const BelgeCiktisi& c) {
            const PrintOwner o = ciktiSahibi(c);
            ExcelDokumAl(c.tasarim, QString(), c.satirlar, c.baslik, c.kart, QStringLiteral("KODU"), c.kartKodu,
                         c.dosyaAdi, c.no, 0, &o, c.mail);
        },
        [](Database& db, const QString& stokKod) -> std::optional<std::pair<double, QString>> {
            const auto s = stokSatisFiyatiSec(db, stokKod);
            if (!s) return std::nullopt;
            return std::pair{s->fiyat, s->dovkod};
        }};
    return m;
}

bool sonSatisFiyati(DataSet& Satir, const QString& Kodu, const QString& Birim, bool& Koruma)
{
    // -1 stands for "no price found" and is set beforehand, so a last price of 0 still counts as
    // one and is written.
    double fiyat = -1;
    QString dov, birim, aciklama;
    u4SonFiyat(Kodu, Satir.FieldByName(QStringLiteral("STOKKOD")).asString(), Birim, QStringLiteral("Satış"), fiyat,
               dov, birim, aciklama);
    if (fiyat == -1) return false;
    // While the flag is on, change handlers that test it stay quiet, so writing BIRIM does not
    // start another price search. The rollback restores the earlier value, which keeps a caller's
    // own guard on.
    QScopedValueRollback ic(Koruma, true);
    if (Satir.State() == DataSetState::Browse) Satir.Edit();
    Satir.FieldByName(QStringLiteral("FIYAT")).setValue(fiyat);
    Satir.FieldByName(QStringLiteral("DOVKOD")).setValue(dov);
    Satir.FieldByName(QStringLiteral("BIRIM")).setValue(birim);
    Satir.FieldByName(QStringLiteral("ACIKLAMA")).setValue(aciklama);
    return true;
}

void evrakNoTamamla(Field& EvrakNo, const QString& Bicim, const QString& Tablo)
{
    const QString metin = EvrakNo.asString().trimmed();
    // A field without a size is taken as 30 characters. A text that already fills the field is
    // left alone, as is one not ending in "-". With a mask result of "000123", "A-" becomes
    // "A-000123" and "-" becomes "000123".
    const int boy = EvrakNo.Size > 0 ? EvrakNo.Size : 30;
    if (metin.length() >= boy || !metin.endsWith(u'-')) return;
    const QString on = metin == QLatin1String("-") ? QString() : metin;
    EvrakNo.setValue(on + u4MaskeliEvrakNo(Bicim, Tablo, QStringLiteral("EVRAKNO")));
}

void satirDugmeleri(DataGrid& Grid, DataSet& Satirlar, const QList<SatirDugmesi>& Aramalar,
                    const std::function<void(const QString& Alan, const QString& Secim)>& Secildi)
{
    for (const SatirDugmesi& a : Aramalar) {
        const QString alan = QLatin1String(a.alan);
        if (Grid.columnOf(alan) < 0) continue;
        // The SatirDugmesi is captured by value because the list may be a temporary of the caller;
        // the strings it points to and the data set must outlive the grid's buttons. The filter is
        // asked at each click, so it follows the current state.
        Grid.setColumnButton(alan, guarded([&Satirlar, a, alan, Secildi] {
                                 const QString anahtar = QLatin1String(a.anahtar);
                                 const QString kosul = a.kosul ? a.kosul() : QString();
                                 QString secim;
                                 u4listAc(QLatin1String(a.tablo), kosul, anahtar, anahtar, anahtar, QString(), nullptr,
                                          Satirlar.FieldByName(alan).asString(), QString(), QString(), secim);
                                 // A cancelled pick leaves before Edit, so the line is not
                                 // touched.
                                 if (secim.trimmed().isEmpty()) return;
                                 if (Satirlar.State() == DataSetState::Browse) Satirlar.Edit();
                                 Secildi(alan, secim);
                             }));
    }
}

// Answers null when the page has no box layout, and then no button is made.
QToolButton* aciklamaListesiDugmesi(QWidget& Sayfa, const std::function<void()>& Tiklaninca)
{
    auto* kutu = qobject_cast<QBoxLayout*>(Sayfa.layout());
    if (!kutu) return nullptr;
    auto* b = new QToolButton(&Sayfa);
    b->setObjectName(QStringLiteral("btnAciklamaListesi"));
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Açıklama Listesi"));
    kutu->insertWidget(0, b, 0, Qt::AlignLeft);
    QObject::connect(b, &QToolButton::clicked, &Sayfa, guarded([Tiklaninca] { Tiklaninca(); }));
    return b;
}

// Starts hidden; notIsaretiGuncelle places it and decides whether it shows.
QLabel* notIsaretiKur(QWidget& sahip)
{
    auto* l = new QLabel(QStringLiteral("Not"), &sahip);
    l->setObjectName(QStringLiteral("imgNot"));
    l->setStyleSheet(QStringLiteral("QLabel { background: #fff3b0; border: 1px solid #c8a200; padding: 0 3px; }"));
    l->setToolTip(QStringLiteral("Notlar"));
    l->hide();
    return l;
}

void notIsaretiGuncelle(QLabel& isaret, QWidget* edit, Database& db, const QString& YaziKodu)
{
    const int n = db.scalar(QStringLiteral("select count(*) from NOTYAZ where YAZIKODU=:YAZIKODU"),
                            {{QStringLiteral("YAZIKODU"), YaziKodu}})
                      .toInt();
    // The edit's geometry is in its parent's coordinates, so the marker must share that parent
    // before it is moved. setParent also hides a widget, which is why the visibility is set last.
    if (edit && edit->parentWidget() && edit->parentWidget() != isaret.parentWidget())
        isaret.setParent(edit->parentWidget());
    if (edit) {
        isaret.adjustSize();
        // Puts the marker to the right of the edit and centres it vertically: an edit at top 10
        // with height 24 and a marker of height 16 give 10 + (24 - 16) / 2 = 14.
        isaret.move(edit->geometry().right() + 4, edit->geometry().top() + (edit->height() - isaret.height()) / 2);
    }
    isaret.setVisible(n >= 1);
}

// The list gives only the code, so the text is read in a second step. Yazi stays unchanged when
// nothing is picked or the row is no longer there.
bool teklifNotuSec(Database& db, QString& Yazi)
{
    QString kod;
    u4listAc(QStringLiteral("TEKLIFNOT"), QString(), QString(), QStringLiteral("YAZIKODU"), QString(), QString(), nullptr,
             QString(), QString(), QString(), kod);
    if (kod.trimmed().isEmpty()) return false;
    Query q(db, QStringLiteral("select YAZI from TEKLIFNOT where YAZIKODU=:YAZIKODU"));
    q.bind(QStringLiteral("YAZIKODU"), kod);
    q.exec();
    if (!q.next()) return false;
    Yazi = q.text(QStringLiteral("YAZI"));
    return true;
}

bool okodAciklamaSec(Database& db, const QString& Aile, QString& Aciklama)
{
    QString secim;
    // The filter is a piece of SQL text and takes no parameters, so the family is quoted by the
    // database's dialect.
    u4listAc(QStringLiteral("OKOD"), QStringLiteral("FALAN=") + db.dialect().quoteLiteral(Aile), QStringLiteral("OKOD"),
             QStringLiteral("OKOD"), QStringLiteral("ACIKLAMA"), QString(), nullptr, QString(), QString(), QString(), secim);
    if (secim.isEmpty()) return false;
    Aciklama = secim;
    return true;
}

// The position in this list is the Kaynak that stokMetniOku takes, so changing the order changes
// what a stored or passed index reads.
const QList<StokMetni>& stokMetinleri()
{
    static const QList<StokMetni> m{{"CINSI", "Stok adı ekle"},     {"ACIKLAMA", "Kısa açıklama ekle"},
                                    {"STOKDETAY", "Uzun açıklama ekle"}, {"CINSI2", "Stok adı 2 ekle"},
                                    {"ACIKLAMA2", "Kısa açıklama 2 ekle"}, {"STOKDETAY2", "Uzun açıklama 2 ekle"}};
    return m;
}

QVariant stokMetniOku(Database& db, const QString& StokKod, int Kaynak)
{
    if (Kaynak < 0 || Kaynak >= stokMetinleri().size() || StokKod.trimmed().isEmpty()) return QVariant();
    // A column name cannot be bound as a parameter; it comes from the fixed list above, after the
    // range check on Kaynak.
    Query q(db, QStringLiteral("select %1 from STOK where STOKKOD=:STOKKOD").arg(QLatin1String(stokMetinleri()[Kaynak].sutun)));
    q.bind(QStringLiteral("STOKKOD"), StokKod);
    q.exec();
    if (!q.next()) return QVariant();
    const QVariant v = q.value(0);
    // An empty column of an existing item answers an empty string, so a null result tells the
    // caller that there is no item or no such choice.
    return v.isNull() ? QVariant(QString()) : v;
}

// Each caption takes the first action with that text not yet placed, and captions without an
// action are passed over: actions A, B, C with the order C, X, A end as C, A, B. An empty caption
// takes the next action without text, such as a separator. removeAction does not delete the
// actions, so they can be added again.
void menuSirala(QMenu& menu, const QStringList& Sira)
{
    QList<QAction*> hepsi = menu.actions();
    QList<QAction*> sirali;
    for (const QString& baslik : Sira)
        for (QAction* a : hepsi)
            if (!sirali.contains(a) && a->text() == baslik) {
                sirali << a;
                break;
            }
    for (QAction* a : hepsi)
        if (!sirali.contains(a)) sirali << a;
    for (QAction* a : hepsi) menu.removeAction(a);
    menu.addActions(sirali);
}

// The seams are asked for at each call and not when the engine is built, so a function installed
// later is still used.
const CiktiMotoru& belgeSeamCiktiMotoru()
{
    static const CiktiMotoru m{
        [](const BelgeCiktisi& c) {
            const PrintOwner o = ciktiSahibi(c);
            belgeFormYazdirSeam()(c.tasarim, c.rapNo, c.satirlar, c.baslik, c.kart, QStringLiteral("KODU"),
                                  c.kartKodu, &o, QString(), 0);
        },
        [](const BelgeCiktisi& c) {
            const PrintOwner o = ciktiSahibi(c);
            belgeExcelDokumSeam()(c.tasarim, QString(), c.satirlar, c.baslik, c.kart, QStringLiteral("KODU"),
                                  c.kartKodu, c.dosyaAdi, c.no, 0, &o, c.mail);
        },
        raporCiktiMotoru().fiyatSec};
    return m;
}

} // namespace vx
