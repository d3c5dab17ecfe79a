// The quotation form's outputs (printed form, Excel, text, Word, PDF and the alternative
// designs), its messages and activities, its note and the stored description texts.
#include "quotations/teklif.h"

#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/dokyonet.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/u4coklusecenek.h"
#include "orders/belgecikti.h"
#include "orders/ortakbelge.h"
#include "quotations/teklifpdf.h"
#include "reporting/belgesec.h"
#include "reporting/dokumrun.h"
#include "reporting/formyazdir.h"
#include "reporting/rapordizayn.h"
#include "reporting/txtdokum.h"

#include <QAction>
#include <QLineEdit>
#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <cmath>

namespace vx {

namespace {

// The wanted order of the menu, given by caption. ciktiKomutlariniKur passes it to menuSirala, so
// a caption changed in the table of entries has to be changed here too.
const QStringList& menuSirasi()
{
    static const QStringList s{QStringLiteral("Word Dökümü"),
                               QStringLiteral("Word Dökümü (Grup Bazlı)"),
                               QStringLiteral("PDF Dökümü"),
                               QStringLiteral("PDF Dökümü (Alternatif Teklif)"),
                               QStringLiteral("Excel Dökümü"),
                               QStringLiteral("Txt Form Dökümü"),
                               QStringLiteral("Txt Dökümü"),
                               QStringLiteral("Siparişe Geçiş"),
                               QStringLiteral("İrsaliye Geçiş"),
                               QStringLiteral("Fatura Geçiş"),
                               QStringLiteral("Servis Fişi Geçiş"),
                               QStringLiteral("Yeni Servis Fişi"),
                               QStringLiteral("Cari Kart"),
                               QStringLiteral("Stok Kartı"),
                               QStringLiteral("Stok Fiyat Bilgi"),
                               QStringLiteral("Kopyasını Oluştur"),
                               QStringLiteral("Konuma Göre Ayır"),
                               QStringLiteral("Yeni Revizyon"),
                               QStringLiteral("Revizyona Uğramış Teklifler"),
                               QStringLiteral("Teklif/Stok Karşılaştırma"),
                               QStringLiteral("Maliyetler"),
                               QStringLiteral("Ürün Seçimi"),
                               QStringLiteral("Notlar"),
                               QStringLiteral("Ödeme Planı"),
                               QStringLiteral("KDV Tevkifatı"),
                               QStringLiteral("Ara Toplam Değişim"),
                               QStringLiteral("Teklif Kalemlerini Sil"),
                               QStringLiteral("Teklif Detay Kısım  Iskontoları"),
                               QStringLiteral("Teklif Form Dizayn"),
                               QStringLiteral("PDF Dizaynı"),
                               QStringLiteral("Excel Form Dizaynı"),
                               QStringLiteral("Txt Form Dizaynı")};
    return s;
}

// Rounds to two decimals with halves away from zero: 2.125 becomes 212.5, then 213, then 2.13, and
// -2.125 becomes -2.13.
double yuvarla2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// A file of the folder named by a parameter's value: empty when the name would leave it.
QString klasorDosyasi(const QString& Klasor, const QString& Ad)
{
    QString ad = Ad.trimmed();
    // Backslashes are turned first, so that cleanPath sees every folder step in the name.
    ad.replace(u'\\', u'/');
    const QString kok = dokumFolder(Klasor);
    if (kok.isEmpty() || ad.isEmpty()) return QString();
    // The path is resolved before it is compared: a name such as "..\x.png" cleans to a place
    // beside the folder and gives an empty result. The folder and the name are joined without a
    // separator, so dokumFolder's result has to end with one.
    const QString yol = QDir::cleanPath(kok + ad);
    return pathUnder(yol, kok) ? yol : QString();
}

// An empty path, a file that cannot be opened and a file of no length all give an empty array,
// which the callers take as no picture.
QByteArray dosyaBaytlari(const QString& yol)
{
    QFile f(yol);
    if (yol.isEmpty() || !f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

} // namespace

void Tfteklif::ciktiKomutlariniKur()
{
    // The account query is a header lookup, read by the form; the lines and the account are no
    // tables: the layouts' cells name them.
    cikti.tanim.kartOkunur = false;
    // Evaluated at each output, not once here. onay_kont runs only when there is a record.
    cikti.tanim.hazir = [this] { return kayitVarmi() && onay_kont(); };
    cikti.tanim.once = [this] { birakDegismeyen(); };
    cikti.tanim.dosyaAdi = [this] { return dosyaAdi(true); };
    cikti.tanim.wordDosyaAdi = [this] { return wordDosyaAdi(); };
    cikti.tanim.no = [this] { return QVariant(fisNo()); };
    cikti.tanim.mail = [this] { return aliciAdresi(); };
    // These are pointers to the form's own datasets, so the outputs see their state at the time of
    // printing. TxtDokumu1Click takes the same list for its owner.
    cikti.tanim.sahipVerileri = {
        {QStringLiteral("TEKLIF"), &teklif}, {QStringLiteral("KART"), &kart}, {QStringLiteral("TEKHAR"), &tekhar}};
    // findChild gives null when DokYonet1 does not exist yet, so the document panel has to be
    // built before this method runs.
    cikti.tanim.dokumanlar = findChild<TDokYonet*>(QStringLiteral("DokYonet1"));
    cikti.tanim.tasarimdaHazir = true;
    cikti.tanim.excelTasarimModu = 1;
    cikti.tanim.stokKoduKirpilir = true;
    // The account as it stands now, then the datasets of the Word template.
    const auto word = [this](const NamedDataSetList& ek) {
        baslikAramalariniYenile(true);
        NamedDataSetList kap{{QStringLiteral("teklif"), &teklif}, {QStringLiteral("tekhar"), &tekhar},
                             {QStringLiteral("kart"), &kart}};
        return kap << ek;
    };
    // The rows are collected when the command runs, not when the menu is built, so each output
    // sees the lines stored by then.
    const auto paketli = cikti.word([this, word] {
        tekharAcikPaketDoldur();
        return word({{QStringLiteral("TekharAcikPaket"), &TekharAcikPaket}});
    });
    const auto cariKart = cikti.cariKart();
    // Each entry names the member that receives the action, its object name, its caption, its
    // shortcut and its command. The commands from cikti are made here, after its description has
    // been filled in above.
    islemleriEkle(
        {{&WordDokumu1, "WordDokumu1", "Word Dökümü", QKeySequence(Qt::Key_F12),
          [this, paketli] {
              paketli();
              // The summed rows serve this one output only; the next run defines and fills the
              // dataset afresh.
              TekharAcikPaket.Close();
          }},
         {&WordGrup1, "WordGrup1", "Word Dökümü (Grup Bazlı)", {}, cikti.word([this, word] {
              // One call fills both datasets, the lines under their section headings and the
              // totals by currency, so the two agree with each other.
              tekhargrpDoldur();
              return word({{QStringLiteral("tekhargrp"), &tekhargrp}, {QStringLiteral("tekhargrp2"), &tekhargrp2}});
          })},
         {&PdfDokumu1, "PdfDokumu1", "PDF Dökümü", QKeySequence(Qt::Key_F10), [this] { PdfDokumu1Click(); }},
         {&PdfAlternatif1, "PdfAlternatif1", "PDF Dökümü (Alternatif Teklif)", QKeySequence(Qt::SHIFT | Qt::Key_F5),
          [this] { PdfAlternatif1Click(); }},
         {&ExcelDokumu1, "ExcelDokumu1", "Excel Dökümü", QKeySequence(Qt::Key_F11), cikti.excel(QStringLiteral("F_TEKXLS"))},
         {&TxtFormDokumu1, "TxtFormDokumu1", "Txt Form Dökümü", QKeySequence(Qt::Key_F4),
          cikti.yazdir(QStringLiteral("F_TEK1"))},
         {&TxtDokumu1, "TxtDokumu1", "Txt Dökümü", {}, [this] { TxtDokumu1Click(); }},
         {&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5),
          [this, cariKart] {
              // The card needs an account code, which a new quotation may not have yet.
              if (!kayitVarmi() || bas("KODU").trimmed().isEmpty()) return;
              // The number is remembered before the card opens, while this quotation is still the
              // current one.
              SonFisNo = fisNo();
              cariKart();
          }},
         {&StokKarti1, "StokKarti1", "Stok Kartı", QKeySequence(Qt::Key_F8), cikti.stokBilgi()},
         {&Notlar1, "Notlar1", "Notlar", QKeySequence(Qt::ALT | Qt::Key_F1),
          [this] { belgeNotlariniAc(*this, teklif, imgNot, kNot); }},
         {&TeklifFormDizayn1, "TeklifFormDizayn1", "Teklif Form Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4),
          cikti.formDizayn(QStringLiteral("F_TEK1"))},
         {&PdfDizayni1, "PdfDizayni1", "PDF Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F10),
          [this] { PdfDizayni1Click(); }},
         {&ExcelFormDizayni1, "ExcelFormDizayni1", "Excel Form Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F11),
          cikti.formDizayn(QStringLiteral("F_TEKXLS"), true)},
         {&TxtFormDizayni1, "TxtFormDizayni1", "Txt Form Dizaynı", {}, [this] { TxtFormDizayni1Click(); }}});
    // The keys the table gives the entries made before.
    if (KopyasiniOlustur1) KopyasiniOlustur1->setShortcut(QKeySequence(Qt::Key_F3));
    if (OdemePlani1) OdemePlani1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9));
    // Sorting comes last, once the entries made here have joined those made before.
    menuSirala(*ppMenu, menuSirasi());

    // btnYeniAktivite stands for the whole group: once it is set, a further call does not create
    // the buttons and the note mark a second time.
    if (!btnYeniAktivite) {
        // The number and the subject are passed as functions, so an activity gets those of the
        // quotation shown when the button is pressed, not of the one shown at set-up.
        const AktiviteDugmeleri d = belgeAktiviteleriKur(
            *this, *tsAktivite, *grdAktivite,
            {teklif, gorusmeler, "TeklifNo", [this] { return fisNo(); }, [this] { return bas("TEKLIFKONU"); }, true});
        btnYeniAktivite = d.yeni;
        btnAktiviteMail = d.mail;
        btnAktiviteSms = d.sms;
        btnAktiviteFaks = d.faks;
        btnAciklamaListesi = aciklamaListesiDugmesi(*tsAciklama, [this] { btnAciklamaListesiClick(); });
        imgNot = notIsaretiKur(*GirisPaneli);
    }
}

// --- Names and addresses -------------------------------------------------------------------

QString Tfteklif::dosyaAdi(bool Excel) const
{
    const QString konu = bas("TEKLIFKONU");
    // The subject takes part only for Excel names; a null pointer leaves it out.
    return belgeCiktiAdi(u4ParamOku(QStringLiteral("TEKDOCFMT")), bas("KODU"), bas("EVRAKNO"), Excel ? &konu : nullptr);
}

QString Tfteklif::wordDosyaAdi() const
{
    QString ad = dosyaAdi(false);
    // The revision is added only when the parameter is "E" and REVNO is not blank, so a base name
    // "X" with revision 2 gives "X_2". The joined text passes through klasorIcinAd because REVNO
    // comes from the record.
    if (u4ParamOku(QStringLiteral("TEKDOCFMTREV")).trimmed() == QLatin1String("E") && !bas("REVNO").trimmed().isEmpty())
        ad = klasorIcinAd(ad + u'_' + bas("REVNO").trimmed());
    return ad;
}

QString Tfteklif::aliciAdresi() const
{
    // Read from the cards: the account's lookups need not be open yet.
    Database& db = *Baglanti;
    // The addresses are gathered in order of preference: the contact's under this account, then
    // the account's EMAIL, then EMAIL2.
    const QString gorusulen = bas("GORUSULEN").trimmed();
    QStringList adresler;
    if (!gorusulen.isEmpty())
        adresler << db.scalar(QStringLiteral("select EMAIL from KART where KODU=:G and USTKODU=:K"),
                              {{QStringLiteral("G"), gorusulen}, {QStringLiteral("K"), bas("KODU")}})
                        .toString();
    // A column name cannot be bound as a parameter, so it is put into the text; it comes only from
    // this fixed pair.
    for (const char* a : {"EMAIL", "EMAIL2"})
        adresler << db.scalar(QStringLiteral("select %1 from KART where KODU=:K").arg(QLatin1String(a)),
                              {{QStringLiteral("K"), bas("KODU")}})
                        .toString();
    // The first address that is not blank wins, so a contact without one falls back to the
    // account's. With none at all the result is empty.
    for (const QString& m : adresler)
        if (!m.trimmed().isEmpty()) return m.trimmed();
    return QString();
}

QString Tfteklif::txtDosyaAdi() const
{
    // Number 120 of 5 March 2024 for account C01 gives "120_20240305_C01.txt", provided
    // klasorIcinAd leaves the name as it is. The extension is added after that step.
    return klasorIcinAd(tamSayiMetni(fisNo()) + u'_'
                        + teklif.FieldByName(QStringLiteral("TARIH")).asDateTime().toString(QStringLiteral("yyyyMMdd"))
                        + u'_' + bas("KODU").trimmed())
           + QStringLiteral(".txt");
}

// --- Text ----------------------------------------------------------

void Tfteklif::birakDegismeyen()
{
    // The entry page edits the record it shows: an edit without changes is given up, so the
    // stored quotation goes out.
    if (teklif.State() == DataSetState::Edit && !unsavedChanges()) teklif.Cancel();
}

void Tfteklif::TxtDokumu1Click()
{
    // This command calls the text output directly, so it repeats the checks that the description's
    // hazir makes for the cikti commands; the next line does the same for once.
    if (!kayitVarmi() || !onay_kont()) return;
    birakDegismeyen();
    // The owner lives on the stack and is passed by address, so it is valid only until this method
    // returns.
    const PrintOwner sahip{this, cikti.tanim.sahipVerileri};
    TxtDokumAl(QStringLiteral("F_TEKTXT"), QString(), &tekhar, &teklif, &kart, QStringLiteral("KODU"), bas("KODU"),
               txtDosyaAdi(), &sahip, true, true);
}

void Tfteklif::TxtFormDizayni1Click()
{
    // The designer is given the current quotation's lines, header and account, so a record has to
    // be there.
    if (!kayitVarmi() || !onay_kont()) return;
    rapharm_maslisAc(QStringLiteral("F_TEKTXT"), QStringLiteral("F"), &tekhar, &teklif, &kart, QStringLiteral("KODU"),
                     bas("KODU"), this, 3, txtDosyaAdi(), tamSayiMetni(fisNo()), 0, true);
}

// --- Word ----------------------------------------------------------------------------------

void Tfteklif::tekharAcikPaketDoldur()
{
    DataSet& d = TekharAcikPaket;
    // The dataset is closed and its fields are dropped first, so the method can run any number of
    // times.
    d.Close();
    d.clearFields();
    // appendRow below fills by position, so these fields and its values must keep the same order.
    d.addField(QStringLiteral("STOKKOD"), u'V', 30);
    d.addField(QStringLiteral("CINSI"), u'V', 255);
    d.addField(QStringLiteral("SAPKODU"), u'V', 30);
    // Holds the code, " - " and the name: 30 + 3 + 255 = 288 characters at most, within the 300.
    d.addField(QStringLiteral("SAPKOD"), u'V', 300);
    d.addField(QStringLiteral("BIRIM"), u'V', 20);
    d.addField(QStringLiteral("MIKTAR"), u'F');
    d.addField(QStringLiteral("NETFIYAT"), u'F');
    d.addField(QStringLiteral("NETTUTAR"), u'F');
    d.Open();
    // Lines of the same stock are summed into one row, and rows of type 'P' are left out. The
    // coalesce keeps stocks with a null type, as a comparison with null would drop them. The inner
    // join leaves out lines without a STOK row. The lines come from the database, so edits not yet
    // saved in tekhar do not show.
    Query q(*Baglanti, QStringLiteral("select H.STOKKOD, S.CINSI, S.SAPKODU, S.BIRIM, sum(H.MIKTAR) as MIKTAR, "
                                      "sum(H.NETTUTAR) as NETTUTAR from TEKHAR H join STOK S on S.STOKKOD=H.STOKKOD "
                                      "where H.FISNO=:FISNO and coalesce(S.STOKTIPI,'')<>'P' "
                                      "group by H.STOKKOD, S.CINSI, S.SAPKODU, S.BIRIM order by H.STOKKOD"));
    q.bind(QStringLiteral("FISNO"), fisNo());
    q.exec();
    while (q.next()) {
        const double miktar = q.value(QStringLiteral("MIKTAR")).toDouble();
        const double tutar = q.value(QStringLiteral("NETTUTAR")).toDouble();
        const QString sap = q.text(QStringLiteral("SAPKODU"));
        const QString cinsi = q.text(QStringLiteral("CINSI"));
        // The unit price is the total divided by the quantity: 10 for 3 pieces gives 3.33. A
        // quantity of zero or less divides by 1, so the price then equals the total. The price is
        // worked out from the unrounded total, and both are rounded afterwards.
        d.appendRow({q.text(QStringLiteral("STOKKOD")), cinsi, sap, sap + QStringLiteral(" - ") + cinsi,
                     q.text(QStringLiteral("BIRIM")), miktar, yuvarla2(tutar / (miktar <= 0 ? 1.0 : miktar)),
                     yuvarla2(tutar)});
    }
    // Goes back to the start, as the appends leave the output no fixed row to begin from.
    d.First();
}

void Tfteklif::tekhargrpDoldur()
{
    // The sections' texts.
    QHash<QString, QString> metin;
    {
        Query q(*Baglanti, QStringLiteral("select OKOD, ACIKLAMA from OKOD where FALAN='TEKHARGRUP'"));
        q.exec();
        while (q.next()) metin.insert(q.text(QStringLiteral("OKOD")), q.text(QStringLiteral("ACIKLAMA")));
    }
    // Read once into a hash, so that the loops below need no query for each row.
    QHash<QString, QString> dovizAdi;
    {
        Query q(*Baglanti, QStringLiteral("select DOVKOD, DOVADI from DOVIZ"));
        q.exec();
        while (q.next()) dovizAdi.insert(q.text(QStringLiteral("DOVKOD")), q.text(QStringLiteral("DOVADI")));
    }
    const Field& grupAlani = tekhar.FieldByName(QStringLiteral("TEKGRUP"));
    // A closed tekhar counts as having no lines, and both results are then opened empty.
    const int n = tekhar.Active() ? tekhar.RecordCount() : 0;
    // The lines by section, each section's lines in their order.
    QMap<QString, QList<int>> bolumler;
    // The map keeps the sections in text order of their code, so "10" comes before "2". It stores
    // row indexes, which hold only while tekhar is not changed; the values are read by index
    // without moving its cursor.
    for (int r = 0; r < n; ++r) bolumler[tekhar.rowValue(r, grupAlani).toString()] << r;

    DataSet& g2 = tekhargrp2;
    g2.Close();
    g2.clearFields();
    g2.addField(QStringLiteral("TEKGRUP"), u'V', 20);
    g2.addField(QStringLiteral("TEKGRUPACIK"), u'V', 255);
    g2.addField(QStringLiteral("DOVKOD"), u'V', 10);
    g2.addField(QStringLiteral("DOVADI"), u'V', 50);
    g2.addField(QStringLiteral("XTUTARTL"), u'F');
    g2.addField(QStringLiteral("XNETTUTAR"), u'F');
    g2.Open();
    const Field& dov = tekhar.FieldByName(QStringLiteral("DOVKOD"));
    const Field& tl = tekhar.FieldByName(QStringLiteral("TUTARTL"));
    const Field& net = tekhar.FieldByName(QStringLiteral("NETTUTAR"));
    for (auto it = bolumler.cbegin(); it != bolumler.cend(); ++it) {
        // The totals of one section by currency, TUTARTL first and NETTUTAR second. A new pair
        // starts at zero. Lines of 100 TL, 20 USD and 50 TL in NETTUTAR give two rows, 150 for TL
        // and 20 for USD, so different currencies are not added together.
        QMap<QString, std::pair<double, double>> dovizler;
        for (int r : it.value()) {
            auto& t = dovizler[tekhar.rowValue(r, dov).toString()];
            t.first += tekhar.rowValue(r, tl).toDouble();
            t.second += tekhar.rowValue(r, net).toDouble();
        }
        // A section or currency code without a stored text gives an empty name, and its totals are
        // still written.
        for (auto d = dovizler.cbegin(); d != dovizler.cend(); ++d)
            g2.appendRow({it.key(), metin.value(it.key()), d.key(), dovizAdi.value(d.key()), d.value().first,
                          d.value().second});
    }
    g2.First();

    DataSet& g = tekhargrp;
    g.Close();
    g.clearFields();
    // Only the data fields are taken over, so the copy can have fewer columns than tekhar, at
    // other positions.
    for (int i = 0; i < tekhar.fieldCount(); ++i) {
        const Field& f = tekhar.field(i);
        if (f.isData()) g.addField(f.FieldName, f.DataType, f.Size);
    }
    g.Open();
    for (auto it = bolumler.cbegin(); it != bolumler.cend(); ++it) {
        // Each section begins with a heading row ahead of its lines. Columns not set below stay
        // null in it.
        DataSet::Row baslik(g.fieldCount());
        const auto yaz = [&g](DataSet::Row& r, const char* a, const QVariant& v) {
            // A column that the lines do not have is passed over, so the heading does not depend
            // on the full set.
            if (const Field* f = g.FindField(QLatin1String(a))) r[f->index()] = v;
        };
        // The heading carries the section's text in the column where the lines have their
        // description, so a template can print both with the same cell.
        yaz(baslik, "STOKACIK", metin.value(it.key()));
        yaz(baslik, "FISNO", fisNo());
        yaz(baslik, "TARIH", teklif.FieldByName(QStringLiteral("TARIH")).value());
        yaz(baslik, "FISTURU", bas("FISTURU"));
        yaz(baslik, "MD", QStringLiteral("M"));
        yaz(baslik, "REFNO", 0);
        g.appendRow(baslik);
        for (int r : it.value()) {
            DataSet::Row satir(g.fieldCount());
            // Columns are matched by name because the positions differ once the non-data fields
            // are left out.
            for (int i = 0; i < g.fieldCount(); ++i) satir[i] = tekhar.rowValue(r, tekhar.FieldByName(g.field(i).FieldName));
            g.appendRow(satir);
        }
    }
    g.First();
}

// --- PDF -----------------------------------------------------------------------------------

void Tfteklif::PdfDokumu1Click()
{
    if (!kayitVarmi()) return;
    // The output is filed under the quotation's number, so the record has to be stored before the
    // approval check and the rest.
    if (!kayitliOlmali() || !onay_kont()) return;
    // The documents to attach.
    Tfbelgesec secim(this);
    secim.Sahip = this;
    secim.BelgeNo = fisNo();
    // The project is taken from the current line; without lines it is 0.
    secim.ProjeNo = tekhar.Active() && !tekhar.IsEmpty() ? tekhar.FieldByName(QStringLiteral("PRJNO")).asFloat() : 0;
    secim.Edit1->setText(dosyaAdi(false) + QStringLiteral("_Teklif"));
    QString secilen, sablon;
    const TemplateTarget tur{QStringLiteral("fr3"),
                             QStringLiteral("Parametrelerdeki belgelerin saklanacağı alan belirtilmemiş"), {}};
    // Nothing has been written at this point, so giving up in the chooser leaves no trace.
    if (!chooseTarget(secim, tur, secilen, sablon)) return;
    // The folder of the quotation's files, by the user's group when the parameter asks.
    QStringList parcalar{u4ParamOku(QStringLiteral("DOCFOLDTEKLIF")).trimmed()};
    // The folder parts are collected in order: the quotation folder, then the group, then the
    // user. With "TEKLIF", group "SATIS", user "7" and both parameters at "E" the list is TEKLIF,
    // SATIS, 7.
    if (u4ParamOku(QStringLiteral("TEKPATHGRUP")).trimmed() == QLatin1String("E")) {
        const QString grup = Baglanti
                                 ->scalar(QStringLiteral("select GRUPKOD from KULLAN where KNO=:KNO"),
                                          {{QStringLiteral("KNO"), session().KullaniciKodu}})
                                 .toString()
                                 .trimmed();
        // A user without a group gets no part for it, so the list holds no blank folder.
        if (!grup.isEmpty()) parcalar << grup;
    }
    if (u4ParamOku(QStringLiteral("TEKPATHUSER")).trimmed() == QLatin1String("E")) parcalar << session().KullaniciKodu;
    const QString klasor = altKlasor(u4ParamOku(QStringLiteral("DOCPATH")), parcalar);
    // An empty result means there is no folder to write to; the message is the same one the
    // chooser is given.
    if (klasor.isEmpty()) {
        u4Uyari(tur.noFolder);
        return;
    }
    // The chooser's document lies there too (the document tree adds the same folders).
    const QString hedef = klasor + u'/' + QFileInfo(secilen).fileName();
    // mkpath also succeeds when the folder is already there, and it creates missing parents.
    if (!QDir().mkpath(klasor)) {
        u4Uyari(klasor + QStringLiteral(" klasörü oluşturulamadı"));
        return;
    }
    // The design of the printed quotation.
    RaporDizayni dizayn;
    QString hata;
    // The design is read before the report request is built, so an unreadable one ends here with
    // its own message and without a document record.
    if (!tasarimDosyasiOku(sablon, QStringLiteral("TEKLIFPDF"), dizayn, hata)) {
        u4Uyari(hata);
        return;
    }
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Teklif");
    r.Dizayn = dizayn;
    r.Veriler = {{QStringLiteral("frxDBteklif"), &teklif}, {QStringLiteral("frxDBtekhar"), &tekhar}};
    r.Cikti = RaporCikti::Pdf;
    r.Dosya = hedef;
    r.Owner = this;
    raporYazdirSeam()(r);
    // The presence of the file decides whether to go on. Without it the chosen document is not
    // recorded and nothing is offered for sending.
    if (!QFileInfo::exists(hedef)) return;
    secim.Kaydet();
    // Preview, or a PDF sent to the account.
    const QString yol = askOutputWay(this);
    const HesapIletisim h = hesapIletisimOku(*Baglanti, bas("KODU"));
    // The same request is used again with the same design and data; only the output changes to a
    // preview, and the file name is cleared with it.
    if (yol == QLatin1String("E")) {
        r.Cikti = RaporCikti::Onizleme;
        r.Dosya.clear();
        raporYazdirSeam()(r);
    } else if (yol == QLatin1String("M")) {
        // The codes, names and addresses are lists read side by side, here with one entry each.
        // The file just written goes along as the attachment.
        openDeclaredForm(QStringLiteral("Tfmailsend"),
                         {.owner = this,
                          .ek = {{QStringLiteral("Kodlar"), QStringList{bas("KODU")}},
                                 {QStringLiteral("Adlar"), QStringList{h.firma}},
                                 {QStringLiteral("Adresler"), QStringList{h.email}},
                                 {QStringLiteral("Konu"), bas("TEKLIFKONU")},
                                 {QStringLiteral("TeklifNo"), fisNo()},
                                 {QStringLiteral("EkDosya"), hedef}}});
    } else if (yol == QLatin1String("F")) {
        // The fax form takes the same file under another key, "Belge", and the fax number in place
        // of the address.
        openDeclaredForm(QStringLiteral("Tfsendfax"),
                         {.owner = this,
                          .ek = {{QStringLiteral("Kodlar"), QStringList{bas("KODU")}},
                                 {QStringLiteral("Adlar"), QStringList{h.firma}},
                                 {QStringLiteral("Numaralar"), QStringList{h.fax}},
                                 {QStringLiteral("Belge"), hedef},
                                 {QStringLiteral("TeklifNo"), fisNo()}}});
    }
    // Done for every answer, also when nothing is previewed or sent, because the new document is
    // recorded by then.
    if (auto* dok = findChild<TDokYonet*>(QStringLiteral("DokYonet1"))) dok->Yenile();
}

// The PDF template under SABLONPATH, in the layout designer; "Kaydet" writes the file back.
void Tfteklif::PdfDizayni1Click()
{
    const QString ad = u4ParamOku(QStringLiteral("TEKLIFPDFSABLON")).trimmed();
    const QString yol = klasorDosyasi(u4ParamOku(QStringLiteral("SABLONPATH")), ad);
    if (yol.isEmpty() || !QFileInfo(yol).isFile()) {
        // When the name was refused there is no path to show, so the message gives the parameter's
        // value instead.
        u4Uyari((yol.isEmpty() ? ad : yol) + QStringLiteral(" dosyası bulunamadı"));
        return;
    }
    QList<RaporDizaynOgesi> ogeler;
    QString hata;
    if (!tasarimDosyasiOgeleri(yol, ogeler, hata)) {
        u4Uyari(hata);
        return;
    }
    // The save function keeps its own copy of the path, so it does not depend on this method's
    // local variable. The kind "TEKLIFPDF" is the one PdfDokumu1Click reads its design with.
    raporDizaynAcDis(QStringLiteral("TEKLIFPDF"), ogeler,
                     [yol](const QList<RaporDizaynOgesi>& o, QString& neden) { return tasarimDosyasiYaz(yol, o, neden); },
                     QStringLiteral("Dosya: ") + yol, this);
}

void Tfteklif::PdfAlternatif1Click()
{
    if (!kayitVarmi()) return;
    if (!kayitliOlmali()) return;
    Database& db = *Baglanti;
    // The choice first, so that nothing is read for a cancelled one.
    QStringList basliklar, anahtarlar;
    QList<int> resimler;
    QHash<QString, std::pair<QString, QString>> tanim; // SIRANO: DOSYAADI, RESIM
    {
        Query q(db, QStringLiteral("select SIRANO, BASLIK, DOSYAADI, RESIM from ALTTEKTANIM order by SIRANO"));
        q.exec();
        // Caption, key and picture are appended together, as the chooser matches the three lists
        // by position. The hash leads from the chosen key back to the design file and its picture
        // setting.
        while (q.next()) {
            const QString no = q.text(QStringLiteral("SIRANO")).trimmed();
            basliklar << q.text(QStringLiteral("BASLIK"));
            anahtarlar << no;
            resimler << 2;
            tanim.insert(no, {q.text(QStringLiteral("DOSYAADI")).trimmed(), q.text(QStringLiteral("RESIM")).trimmed()});
        }
    }
    QString secilen;
    u4CokluSecenekAc(this, QStringLiteral("Döküm Yolunu Seçiniz"), basliklar, anahtarlar, resimler, 250, 300, secilen);
    // A cancelled choice leaves secilen empty; a key without a definition is treated in the same
    // way.
    if (secilen.isEmpty() || !tanim.contains(secilen)) return;
    // From here on dosyaAdi is the chosen design's file name and hides the method of the same
    // name.
    const auto [dosyaAdi, resim] = tanim.value(secilen);
    // The design file, inside the report folder.
    const QString rapor = QDir::cleanPath(raporKlasoruSeam()());
    QString ad = dosyaAdi;
    ad.replace(u'\\', u'/');
    const QString yol = QDir::cleanPath(rapor + u'/' + ad);
    // The path is cleaned before the test, so a name that climbs out with ".." is refused with the
    // same message as a missing file. The blank name is tested by itself, as it would point at the
    // report folder.
    if (ad.isEmpty() || !pathUnder(yol, rapor) || !QFileInfo(yol).isFile()) {
        u4Uyari(dosyaAdi + QStringLiteral(" dosyası bulunamadı"));
        return;
    }
    RaporDizayni dizayn;
    QString hata;
    if (!tasarimDosyasiOku(yol, QStringLiteral("ALTTEKLIF"), dizayn, hata)) {
        u4Uyari(hata);
        return;
    }
    // The quotations picked.
    QueryDataSet q(nullptr);
    q.Connection = &db;
    // Selection goes by EVRAKNO, so every stored quotation with the same paper number is included,
    // not only the one on screen. Lines with a REFNOK other than 0 are left out. The document
    // subqueries return one value at most, so a stock with several documents does not repeat its
    // line.
    q.SQL = QStringLiteral(
        "select T.FISNO, T.GORUSULEN, TD.DOVADI as TEKLIFDOVKOD, T.TOPTUTAR, T.TOPTUTAR2, T.ACIKLAMA, T.ARATUTAR2, "
        "T.ARATUTAR, T.ISKTUTAR, T.ISKTUTAR2, T.GENTOP, T.DIVERSITE, T.DIVBORUBEDEL, T.DIVDISUNITE, "
        "S.STOKDETAY, H.STOKKOD, S.BIRIM, S.CINSI, S.MARKA, "
        "(select B.DOCNAME from BELGE B where B.STOKKOD=H.STOKKOD and lower(B.DOCNAME) like '%.jpg' "
        "order by B.DOCNO limit 1) as DOCNAME, "
        "(select B.DOCSPECFOLD from BELGE B where B.STOKKOD=H.STOKKOD order by B.DOCNO limit 1) as DOCSPECFOLD, "
        "H.MIKTAR, H.FIYAT, H.TUTAR, H.NETTUTARD, H.NETFIYATD, HD.DOVADI as DOVKOD, H.ACIKLAMA as OZELLIKLER "
        "from TEKLIF T join TEKHAR H on H.FISNO=T.FISNO left join STOK S on S.STOKKOD=H.STOKKOD "
        "left join DOVIZ TD on TD.DOVKOD=T.DOVKOD left join DOVIZ HD on HD.DOVKOD=H.DOVKOD "
        "where T.EVRAKNO=:EVRAKNO and coalesce(H.REFNOK,0)=0 order by T.FISNO, H.REFNO");
    q.Parameters = {{QStringLiteral("EVRAKNO"), bas("EVRAKNO")}};
    q.Open();
    // The rows with the product's picture (only under RESIM "E", only from inside DOCPATH).
    const bool resimli = resim == QLatin1String("E");
    const QString docpath = dokumFolder(u4ParamOku(QStringLiteral("DOCPATH")));
    DataSet satirlar;
    for (int i = 0; i < q.fieldCount(); ++i) satirlar.addField(q.field(i).FieldName, q.field(i).DataType, q.field(i).Size);
    // Added after the query's columns, so the picture is the last field and the query's indexes
    // stay valid for the copy.
    satirlar.addField(QStringLiteral("RESIMVERI"), u'R');
    satirlar.Open();
    const int nAd = q.FieldByName(QStringLiteral("DOCNAME")).index(), nKlasor = q.FieldByName(QStringLiteral("DOCSPECFOLD")).index();
    for (int r = 0; r < q.RecordCount(); ++r) {
        DataSet::Row row(satirlar.fieldCount());
        for (int i = 0; i < q.fieldCount(); ++i) row[i] = q.rowValue(r, i);
        QString ad, klasor;
        // Every condition has to hold before a file is looked for. When one fails the picture
        // stays null, but the line itself is still added.
        if (resimli && !docpath.isEmpty() && cleanDocName(q.rowValue(r, nAd).toString().trimmed(), ad) && !ad.isEmpty() &&
            cleanSubfolder(q.rowValue(r, nKlasor).toString().trimmed(), klasor)) {
            // With folder "A" and name "B.jpg" this is the document folder followed by "A/B.jpg";
            // without a folder the name follows directly. The result must still lie under the
            // document folder to be read.
            const QString dosya = QDir::cleanPath(docpath + (klasor.isEmpty() ? QString() : klasor + u'/') + ad);
            if (pathUnder(dosya, docpath)) row[satirlar.fieldCount() - 1] = dosyaBaytlari(dosya);
        }
        satirlar.appendRow(row);
    }
    satirlar.First();
    // The header and footer pictures of the design.
    const QString sablonlar = u4ParamOku(QStringLiteral("SABLONPATH"));
    const QByteArray ust = dosyaBaytlari(klasorDosyasi(sablonlar, u4ParamOku(QStringLiteral("USTBILGIPICTURE"))));
    const QByteArray alt = dosyaBaytlari(klasorDosyasi(sablonlar, u4ParamOku(QStringLiteral("ALTBILGIPICTURE"))));
    DataSet resimlerVeri;
    resimlerVeri.addField(QStringLiteral("USTBILGI"), u'R');
    resimlerVeri.addField(QStringLiteral("ALTBILGI"), u'R');
    resimlerVeri.Open();
    // Exactly one row, with null in place of a picture that could not be read.
    resimlerVeri.appendRow({ust.isEmpty() ? QVariant() : QVariant(ust), alt.isEmpty() ? QVariant() : QVariant(alt)});
    resimlerVeri.First();
    // The kart dataset goes into the report, so the account is read again just before.
    baslikAramalariniYenile(true);
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Alternatif Teklif");
    r.Dizayn = dizayn;
    // satirlar and resimlerVeri are local and passed by address, so the report must be finished
    // with them when the call returns.
    r.Veriler = {{QStringLiteral("frxDBteklif"), &teklif},
                 {QStringLiteral("frxDBkart"), &kart},
                 {QStringLiteral("frxDBresimsiz"), &satirlar},
                 {QStringLiteral("frxDBresim"), &resimlerVeri}};
    // These flags tell the design whether pictures are wanted and whether the header and footer
    // ones were found, so it need not test the data itself.
    r.Parametreler = {{QStringLiteral("RESIM"), resimli}, {QStringLiteral("USTBILGI"), !ust.isEmpty()},
                      {QStringLiteral("ALTBILGI"), !alt.isEmpty()}};
    r.Cikti = RaporCikti::Onizleme;
    r.Owner = this;
    raporYazdirSeam()(r);
}

// --- Cards -------------------------------------------------------------------------------

void Tfteklif::btnAciklamaListesiClick()
{
    if (!kayitVarmi()) return;
    QString yazi;
    // Leaving the chooser without a text changes nothing and does not start an edit.
    if (!teklifNotuSec(*Baglanti, yazi)) return;
    // Edit is called only from browsing; a record already being edited or inserted takes the value
    // in its present state. The chosen text replaces the whole description and is not posted here.
    if (teklif.State() == DataSetState::Browse) teklif.Edit();
    teklif.FieldByName(QStringLiteral("TEKLIFACIK")).setValue(yazi);
}

} // namespace vx
