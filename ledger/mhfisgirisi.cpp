/*
 * Drives the accounting voucher screen: a header in mhfism, its lines in mhfish, and what is done
 * with them, from entry, checking, saving and deleting to printing, copying, import and closing. A
 * typed value reaches edtcolumn_exit through dSourceh, which derives the other amounts, posts the
 * line and calls Toplamal to carry the sums to the header. Yukleniyor marks values set by code, so
 * that they do not run those rules again. FisTuru holds the voucher type that the line rules
 * depend on. A save passes belgeKontrolu, and Temp2Data rewrites the lines with fresh numbers.
 */
#include "ledger/mhfisgirisi.h"
#include "framework/u4ekranyap.h"
#include "framework/dbcontrols.h"

#include "core/u4yetki.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/recordcycle.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yazi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/bellektablosu.h"
#include "framework/datagrid.h"
#include "framework/openform.h"
#include "core/u4belgeaktar.h"
#include "core/u4liste.h"
#include "ledger/hesapsatirlari.h"
#include "ledger/integrationrun.h"
#include "ledger/mhacilisfisolusturma.h"
#include "ledger/mhfaturagiris.h"
#include "ledger/mhfisaktar.h"
#include "ledger/mhfisbasim.h"
#include "ledger/mhfisturusecimi.h"
#include "ledger/mhkapanisfisi.h"
#include "reporting/exceldosyasec.h"
#include "reporting/workbookreader.h"

#include <QAction>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>

namespace vx {

namespace {

// Shared by the warning and the question of kaynakSor, so both show the same text.
const QString kKaynakFarkli = QStringLiteral("!!! Kaynak farklı !!!");

// The source table of each origin letter, as the integration writes it; cash vouchers ("K")
// come from elsewhere; an unknown letter has none.
QString kaynakTablosu(const QString& kaynak)
{
    // Cash is answered before the integration's own list is asked. The empty result for an unknown
    // letter matters to mhfisno_bosalt, which then updates nothing.
    if (kaynak == QLatin1String("K")) return QStringLiteral("KASAH");
    const EntegrasyonKaynagi* k = entegrasyonKaynagiHarf(kaynak);
    return k ? k->tablo : QString();
}

// The first entry of the session's currency list is the local currency, so the list must hold at
// least one code before a voucher is opened. Lines in this currency keep a rate of 1.
QString yerelDoviz()
{
    return session().DovizKodlari[0];
}

} // namespace

// True when a FISNO parameter exists and is null, that is, when the header has no voucher number
// yet. Without such a parameter the answer is false and the dataset opens in the ordinary way.
bool MhFisSatirlari::numarasiz() const
{
    // Parameter names are compared without regard to case, so "fisno" and "FISNO" both match.
    for (const auto& [name, value] : FilterParams)
        if (name.compare(QLatin1String("FISNO"), Qt::CaseInsensitive) == 0) return value.isNull();
    return false;
}

// With a null number there is no voucher whose lines could be read, so the base's open is skipped.
void MhFisSatirlari::doOpen()
{
    if (!numarasiz()) TableDataSet::doOpen();
}

void MhFisSatirlari::doRefresh()
{
    // An empty store replaces the rows held so far; otherwise the lines of the voucher shown
    // before would stay on screen under a header without a number.
    if (numarasiz()) setStore(std::make_unique<MemoryRows>());
    else TableDataSet::doRefresh();
}

const FormDeclaration& TfmhFisGririsi::declaration()
{
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid for the constructor and for other callers.
    static const FormDeclaration d{.formClass = QStringLiteral("TfmhFisGririsi"),
                                   .table = QStringLiteral("MHFISM"),
                                   .module = QStringLiteral("M_MUH_FIS"),
                                   .screen = QStringLiteral("1252"),
                                   .caption = QStringLiteral("Muhasebe Fişleri"),
                                   .returnField = QStringLiteral("FISNO"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("2201")}};
    return d;
}

TfmhFisGririsi::TfmhFisGririsi(QWidget* parent)
    : Tfmastdet2i(parent), mhfism(nullptr, QStringLiteral("MHFISM")), mhfish(nullptr, QStringLiteral("MHFISH")),
      qmhhesapplanview(&dbDeri().connection()),
      qmhfism(&dbDeri().connection()), qmhfish(&dbDeri().connection())
{
    // The declaration is taken before the datasets and the document description are set up on top
    // of it.
    takeDeclaration(declaration());
    // A printed voucher is read whole: one statement rather than a chunk and a count at a time.
    qmhfish.ChunkSize = 10000;
    useLiveMaster(mhfism);
    // Voucher numbers are whole numbers; the screen gives every number edit the amount decimals.
    // The delete's revision copy "D" and period check, the save's refusal text: the base's.
    belge = {.tablo = QStringLiteral("MHFISM"), .anahtar = QStringLiteral("FISNO")};
    belge.tablolar = {{&mhfism, "MHFISM", {"FISNO", "YEVMIYENO"}}, {&mhfish, "MHFISH"}};
    // These two header edits are exempted from the amount decimals, so a number shows as 125 and
    // not as 125,00.
    belge.tamSayiEditleri = {"FISNO", "YEVMIYENO"};
    // Not the lines' own changes: every save sorts the lines by MUH_FISSIRA and numbers them
    // afresh (SATIRNO in order, a new REFNO block), so the voucher's lines are rewritten as a whole.
    belge.satirlariYaz = [this] { Temp2Data(); };
    // Reading and writing go through this pair: Data2Temp brings the stored lines in, Temp2Data
    // writes them back as a block.
    belge.satirlariOku = [this] { Data2Temp(); };
    // Deleted by the voucher after its revision copy "D", which takes the lines with it.
    declareDetail(mhfish, DetailDeclaration{.table = mhfish.TableName,
                                            .link = dictionaryLink(mhfish.TableName),
                                            .deletedWithHeader = false});
    // SATIRNO is the order Temp2Data gives at save, so a reopened voucher shows its lines in the
    // order they were saved in.
    mhfish.OrderBy = QStringLiteral("SATIRNO");
    // Every open of the lines passes through linesRead, which takes over the voucher's type and
    // sums the rows.
    mhfish.AfterOpen = [this](DataSet&) { linesRead(); };
    mhfish.OnNewRecord = [this](DataSet&) { mhfishNewRecord(); };
    mhfish.AfterDelete = [this](DataSet&) { Toplamal(); };
    // The line rules hang on this one hook. Code that fills fields itself must raise Yukleniyor
    // first, or each setValue would start edtcolumn_exit.
    dSourceh.OnDataChange = [this](DataSource&, const Field* f) {
        if (f && f->isData() && !Yukleniyor) edtcolumn_exit(f->FieldName, f->value());
    };
}

void TfmhFisGririsi::MasterShow()
{
    // Noted before verileriBagla. If the lines have fields already, the account name field is not
    // added a second time when the screen is shown again.
    const bool alanlarVar = mhfish.fieldCount() > 0;
    Database& db = verileriBagla();
    if (!alanlarVar) hesapAdiAlaniEkle(mhfish, qmhhesapplanview);
    Tfmastdet2i::MasterShow();

    satirIzgarasiYap(*cxGrid1, QStringLiteral("L_MHFISH"), 200, db);
    // The progress bar needs the entry panel as its parent and is made once. It stays hidden until
    // generateClosingLines shows it, and code that uses it must allow for it being null.
    if (GirisPaneli && !Gauge1) {
        Gauge1 = new QProgressBar(GirisPaneli);
        Gauge1->setObjectName(QStringLiteral("Gauge1"));
        Gauge1->setTextVisible(true);
        Gauge1->hide();
    }
    // The list mode is passed as a function rather than a value, because it depends on the voucher
    // type and on the line the user stands on.
    satirKoduDugmesi(*cxGrid1, mhfish, QStringLiteral("HESAPKODU"), QStringLiteral("MHHESAPPLAN"),
                     [this] { return hesapListeModu(); });
    satirKoduDugmesi(*cxGrid1, mhfish, QStringLiteral("DOVKOD"), QStringLiteral("DOVIZ"));
    satirKoduDugmesi(*cxGrid1, mhfish, QStringLiteral("MASMERKOD"), QStringLiteral("MHMASRAF"));

    // Each entry ties an action pointer of the form to its object name, caption, shortcut and
    // handler. The pointers are null before this call, which is why dSetNewRecord tests them.
    islemleriEkle(
        {{&FiBasm1, "FiBasm1", "Fiş Basımı", QKeySequence(Qt::Key_F4), [this] { FiBasm1Click(); }},
         {&HesapEkstreF81, "HesapEkstreF81", "Hesap Ekstre  ", QKeySequence(Qt::Key_F8),
          [this] { HesapEkstreF81Click(); }},
         {&EntegreFiler1, "EntegreFiler1", "İlgili Cari Fişler", QKeySequence(Qt::Key_F9),
          [this] { EntegreFiler1Click(); }},
         {&KopyasnOlutur1, "KopyasnOlutur1", "Kopyasını Oluştur", QKeySequence(Qt::Key_F3),
          [this] { KopyasnOlutur1Click(); }},
         {&FaturaGirii1, "FaturaGirii1", "Fatura Girişi", {}, [this] { FaturaGirii1Click(); }},
         {&AlFiiOlutur1, "AlFiiOlutur1", "Açılış Fişi Oluştur", {}, [this] { AlFiiOlutur1Click(); }},
         {&Exceldenfiaktarm1, "Exceldenfiaktarm1", "Excel'den Fiş Aktarımı", {}, [this] { Exceldenfiaktarm1Click(); }},
         {&fisdizayn, "fisdizayn", "Fiş Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { fisdizaynClick(); }}});
    // Hidden at first; dSetNewRecord shows it for a new voucher of type 51.
    AlFiiOlutur1->setVisible(false);
}

// --- lines in memory ------------------------------------------------------------------

void TfmhFisGririsi::Data2Temp()
{
    // A line still being edited is dropped, not posted, since the lines are about to be read again
    // from the table.
    if (kayitDuzenleniyor(mhfish)) mhfish.Cancel();
    const bool fisVar = mhfism.Active() && !mhfism.IsEmpty();
    // The chart is refreshed before the lines because the account name field of mhfish was set up
    // over it; an account added meanwhile then has its name.
    if (fisVar) qmhhesapplanview.Refresh();
    if (DeclaredDetail* d = declaredDetail()) d->refresh();
    // Without a voucher there is nothing to sum, though the detail has been refreshed so that old
    // lines go away.
    if (fisVar) Toplamal();
}

void TfmhFisGririsi::linesRead()
{
    // The lines can open while the header is closed or empty; there is no type to read then, and
    // the previous FisTuru stays.
    if (!mhfism.Active() || mhfism.IsEmpty()) return;
    // A blank type does not overwrite FisTuru, so the type chosen for a new voucher survives an
    // open that comes before the header field is filled.
    if (!mhfism.FieldByName(QStringLiteral("FISTURU")).asString().isEmpty())
        FisTuru = mhfism.FieldByName(QStringLiteral("FISTURU")).asString();
    mhfish.First();
    // The totals only: the header follows its lines, and a header field written while they
    // are read would read them again.
    satirToplamlari();
}

void TfmhFisGririsi::Temp2Data()
{
    // The line being typed must be posted first, or the rewrite below would not include its last
    // values.
    if (kayitDuzenleniyor(mhfish)) mhfish.Post();
    // Three parameter values choose a sort. With any other value the key list stays empty and the
    // comparison treats all lines as equal.
    const QString sira = u4ParamOku(QStringLiteral("MUH_FISSIRA"));
    QStringList anahtar;
    if (sira == QStringLiteral("Hesap+Tutar+Açıklama"))
        anahtar = {"BA", "HESAPKODU", "BORCTL", "ALACAKTL", "ACIKLAMA"};
    else if (sira == QStringLiteral("Hesap+Açıklama+Tutar"))
        anahtar = {"BA", "HESAPKODU", "ACIKLAMA", "BORCTL", "ALACAKTL"};
    else if (sira == QLatin1String("Hesap Kodu"))
        anahtar = {"BA", "HESAPKODU"};
    // The first key that differs decides. With "Hesap+Tutar+Açıklama", two lines of the same side
    // and account with BORCTL 50 and 80 are ordered by that amount, and ACIKLAMA is not looked at.
    const auto once = [&](const QVariantMap& a, const QVariantMap& b) {
        for (const QString& k : anahtar) {
            const QVariant x = a.value(k), y = b.value(k);
            // The field's type picks the comparison. As text, "100" would sort before "20"; as
            // numbers 20 comes first.
            const Field& f = mhfish.FieldByName(k);
            int c = 0;
            if (f.isNumeric()) c = satirSayisi(x) < satirSayisi(y) ? -1 : (satirSayisi(x) > satirSayisi(y) ? 1 : 0);
            else c = QString::compare(x.toString(), y.toString(), Qt::CaseInsensitive);
            if (c != 0) return c < 0;
        }
        // Equal lines must give false in both directions, as a sort's less-than test requires.
        return false;
    };
    // Fresh line numbers, rising with SATIRNO; each line goes in with the header's number, date
    // and type and its side.
    const QVariant tarih = mhfism.FieldByName(QStringLiteral("TARIH")).value();
    // Date and type are read from the header here, so a header changed after its lines were
    // entered still gives every line the same values at save.
    const QVariant tur = mhfism.FieldByName(QStringLiteral("FISTURU")).value();
    satirlariYenidenYaz(mhfish, {.tablo = QStringLiteral("MHFISH"),
                                 .anahtar = QStringLiteral("FISNO"),
                                 .no = mhfism.FieldByName(QStringLiteral("FISNO")).value(),
                                 .sayac = QStringLiteral("MHFISHREFNO"),
                                 .refAlan = QStringLiteral("REFNO"),
                                 .once = once,
                                 .doldur = [&](QVariantMap& s, int n) {
                                     // The index n counts from 0, so the first line in the sorted
                                     // order gets SATIRNO 1.
                                     s[QStringLiteral("SATIRNO")] = n + 1;
                                     s[QStringLiteral("TARIH")] = tarih;
                                     s[QStringLiteral("FISTURU")] = tur;
                                     // The side follows from the amount: a line with BORC 250 gets
                                     // 0, a line with BORC 0 and ALACAK 250 gets 1. belgeKontrolu
                                     // has made sure that exactly one of the two is filled.
                                     s[QStringLiteral("BA")] = satirSayisi(s.value(QStringLiteral("BORC"))) > 0 ? 0 : 1;
                                 }});
}

// Sums the local currency amounts by row index, so the user's current line need not move. It
// writes to the two members and leaves the header alone, which linesRead relies on.
void TfmhFisGririsi::satirToplamlari()
{
    double borc = 0, alacak = 0;
    const int bi = mhfish.FieldByName(QStringLiteral("BORCTL")).index();
    const int ai = mhfish.FieldByName(QStringLiteral("ALACAKTL")).index();
    for (int r = 0; r < mhfish.RecordCount(); ++r) {
        borc += satirSayisi(mhfish.rowValue(r, bi));
        alacak += satirSayisi(mhfish.rowValue(r, ai));
    }
    // Rounding comes after the sum, not line by line. With two decimals, three lines of 0.333 make
    // 0.999 and give 1.00, where rounded lines would give 0.99.
    const int ond = session().TutarOndalik;
    BorcToplam = u4Yuvarla(ond, borc);
    AlacakToplam = u4Yuvarla(ond, alacak);
}

// BorcToplam and AlacakToplam are brought up to date in any state, but the header fields are
// written just while the header is in Edit or Insert, as a header at rest takes no values.
void TfmhFisGririsi::Toplamal()
{
    satirToplamlari();
    const int ond = session().TutarOndalik;
    const DataSetState st = mhfism.State();
    if (st != DataSetState::Edit && st != DataSetState::Insert) return;
    // The difference is rounded again because subtracting two rounded doubles can leave a tiny
    // remainder. Debits of 1500 and credits of 1200 give 300, which goes to TBORCTLBAKIYE while
    // TALACAKTLBAKIYE gets 0.
    const double d = u4Yuvarla(ond, BorcToplam - AlacakToplam);
    mhfism.FieldByName(QStringLiteral("TBORCTL")).setValue(BorcToplam);
    mhfism.FieldByName(QStringLiteral("TALACAKTL")).setValue(AlacakToplam);
    mhfism.FieldByName(QStringLiteral("TBORCTLBAKIYE")).setValue(d > 0 ? d : 0.0);
    mhfism.FieldByName(QStringLiteral("TALACAKTLBAKIYE")).setValue(d > 0 ? 0.0 : d);
}

void TfmhFisGririsi::TabSheet1Show()
{
    Tfmastdet2i::TabSheet1Show();
    // A new voucher's lines are not yet in the table. Reading them again on a tab change would
    // cancel the line in progress and lose the entries.
    if (mhfism.State() != DataSetState::Insert) Data2Temp();
}

// --- new voucher ----------------------------------------------------------------------

void TfmhFisGririsi::btnyeniClick()
{
    // The type is asked before the base starts a record, so giving up here leaves the screen as it
    // was. dSetNewRecord picks the answer up from m_secilenTur.
    m_secilenTur = mhFisTuruSecimiAc(this);
    if (m_secilenTur.isEmpty()) return; // no type: no voucher
    Tfmastdet2i::btnyeniClick();
    // Cleared so that the next new record started some other way asks for its own type.
    m_secilenTur.clear();
}

void TfmhFisGririsi::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    QString tur = m_secilenTur;
    // Reached when the record was not started by btnyeniClick. An empty answer aborts the insert
    // before a voucher number is drawn.
    if (tur.isEmpty()) tur = mhFisTuruSecimiAc(this);
    if (tur.isEmpty()) Abort();
    // Set before the lines are touched, since the rules and list modes of the first line already
    // depend on it.
    FisTuru = tur;
    YeniFis = true;
    // The number comes first among the header values: the lines are linked by FISNO, so they must
    // be standing on the new number before one is appended.
    baslikDegeri("FISNO", u4NumaraAl(QStringLiteral("MHFISMFISNO"), QStringLiteral("MHFISM"), QStringLiteral("FISNO")));
    baslikDegeri("FISTURU", tur);
    baslikDegeri("DOVKOD", yerelDoviz());
    baslikDegeri("EVRAKNO", u4MaskeliEvrakNo(QString(), QStringLiteral("MHFISM"), QStringLiteral("EVRAKNO")));
    // The lines have followed the new number.
    qmhhesapplanview.Refresh();
    Toplamal();
    // Appended while Yukleniyor is still off; mhfishNewRecord returns at once when it is on, and
    // the line would miss its reference number and defaults.
    mhfish.Append();
    // Types 52 and 53 open with the cash account on the first line, the place where edtcolumn_exit
    // insists on one. The flag keeps the value from running through those rules.
    if (QStringList{"52", "53"}.contains(tur)) {
        Yukleniyor = true;
        mhfish.FieldByName(QStringLiteral("HESAPKODU")).setValue(u4ParamOku(QStringLiteral("MUH_KASAKODU")));
        Yukleniyor = false;
    }
    // Type 69 fills itself with the closing lines. The first empty line is already there by now,
    // and generateClosingLines takes it away.
    if (tur == QLatin1String("69")) generateClosingLines();
    if (AlFiiOlutur1) AlFiiOlutur1->setVisible(tur == QLatin1String("51"));
    if (Exceldenfiaktarm1) Exceldenfiaktarm1->setVisible(!QStringList{"52", "53"}.contains(tur));
}

void TfmhFisGririsi::mhfishNewRecord()
{
    // Guards against running inside another fill. Callers that want the defaults must append first
    // and raise the flag afterwards, as mhfishekle does.
    if (Yukleniyor) return;
    Yukleniyor = true;
    // Bulk entry uses up the block that reserveLineNumbers drew; once it is spent, each line draws
    // its own number again.
    if (m_refsLeft > 0) {
        --m_refsLeft;
        fld("REFNO").setValue(m_nextRef++);
    } else {
        fld("REFNO").setValue(u4NumaraAl(QStringLiteral("MHFISHREFNO"), QStringLiteral("MHFISH"), QStringLiteral("REFNO")));
    }
    fld("FISTURU").setValue(mhfism.FieldByName(QStringLiteral("FISTURU")).value());
    // A provisional date: Temp2Data puts the header's date on every line at save.
    fld("TARIH").setValue(session().OturumTarihi);
    fld("HESAPKODU").setValue(QString());
    fld("DOVKOD").setValue(yerelDoviz());
    fld("DOVKUR").setValue(1);
    // Zeros instead of nulls, so the amount rules and sums start from numbers. SATIRNO and BA get
    // their final values in Temp2Data.
    for (const char* f : {"BORC", "ALACAK", "BORCTL", "ALACAKTL", "BA", "SATIRNO", "MIKTAR"}) fld(f).setValue(0);
    Yukleniyor = false;
}

// --- line rules -----------------------------------------------------------------------

bool TfmhFisGririsi::kasaHesabi(const QString& kod)
{
    const QString kasa = u4ParamOku(QStringLiteral("MUH_KASAKODU"));
    // The first three characters decide. With a parameter of "100.01", the code "100.02" counts as
    // cash and "102.01" does not. With an empty parameter no account does.
    return !kasa.isEmpty() && kod.left(3) == kasa.left(3);
}

// Applies the rules of the column just left. Code columns are checked and return; amount, rate and
// currency columns recompute their partners, then fall through to the post and the totals at the
// end.
void TfmhFisGririsi::edtcolumn_exit(const QString& FieldName, const QVariant& Value)
{
    if (Yukleniyor) return;
    // The setValue calls below raise OnDataChange again, and the flag stops that from recursing.
    // It is restored on every way out, early returns and exceptions included.
    const QScopedValueRollback<bool> geri(Yukleniyor, true);
    const QString deger = Value.toString();
    const double v = satirSayisi(Value);
    const bool ilkSatir = satirSirasi() <= 1;
    const bool tahsil = FisTuru == QLatin1String("52"), tediye = FisTuru == QLatin1String("53");
    // Empties a refused code and puts the grid's cursor back on that column in the same row, so
    // the user can type again. A column missing from the grid gives -1 and the cursor stays.
    const auto temizle = [&](const char* f) {
        fld(f).setValue(QString());
        const int c = cxGrid1->columnOf(QLatin1String(f));
        if (c >= 0) cxGrid1->view()->setCurrentIndex(cxGrid1->view()->model()->index(cxGrid1->view()->currentIndex().row(), c));
    };
    const QString ad = FieldName.toUpper();
    const bool yerel = fld("DOVKOD").asString() == yerelDoviz();
    if (ad == QLatin1String("HESAPKODU")) {
        if (deger.isEmpty()) return;
        if (!codeInTable(QStringLiteral("MHHESAPPLAN"), QStringLiteral("HESAPKODU"), deger)) return;
        if (!u4HesapKodKontrol(deger, true)) return temizle("HESAPKODU");
        // In types 52 and 53 the first line must be a cash account and the later ones must not be.
        if (tahsil || tediye) {
            if (ilkSatir && !kasaHesabi(deger)) {
                u4Uyari(QStringLiteral("Lütfen kasa hesabı seçiniz"));
                return temizle("HESAPKODU");
            }
            if (!ilkSatir && kasaHesabi(deger)) {
                u4Uyari(QStringLiteral("Lütfen kasa hesabı seçmeyiniz"));
                return temizle("HESAPKODU");
            }
        }
        // A code made through "Yeni Kayıt?" shows its name too.
        if (!qmhhesapplanview.Locate(QStringLiteral("HESAPKODU"), deger)) qmhhesapplanview.Refresh();
        return;
    }
    if (ad == QLatin1String("MASMERKOD")) {
        if (deger.isEmpty()) return;
        if (!codeInTable(QStringLiteral("MHMASRAF"), QStringLiteral("MASMERKOD"), deger)) return;
        // A cost centre is accepted when the view gives it a non-blank ALT. No row at all is
        // treated like a blank one.
        Query q(*mhfism.Connection, QStringLiteral("select ALT from MHMASRAFVIEW where MASMERKOD=:K"));
        q.bind(QStringLiteral("K"), deger);
        q.exec();
        if (!q.next() || q.value(0).toString().trimmed().isEmpty()) {
            u4Uyari(QStringLiteral("Lütfen alt hesap seçiniz"));
            return temizle("MASMERKOD");
        }
        return;
    }
    // Read before the branches because the four amount columns convert with it. The currency
    // branch replaces it with 1 for the local currency.
    double kur = satirSayisi(fld("DOVKUR").value());
    if (ad == QLatin1String("DOVKOD")) {
        if (deger.isEmpty()) return;
        if (!codeInTable(QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"), deger)) return;
        // A foreign currency leaves the amounts alone; they are recomputed when the rate is
        // entered.
        if (!yerel) return;
        fld("DOVKUR").setValue(1);
        kur = 1;
    } else if (ad == QLatin1String("DOVKUR")) {
        // The local currency puts any typed rate back to 1. For others the filled side is
        // recomputed: BORC 100 with a new rate of 32 gives BORCTL 3200, and the credit side is
        // zeroed.
        if (yerel) fld("DOVKUR").setValue(1);
        else if (satirSayisi(fld("BORC").value()) > 0) {
            fld("BORCTL").setValue(satirSayisi(fld("BORC").value()) * v);
            fld("ALACAK").setValue(0);
            fld("ALACAKTL").setValue(0);
        } else {
            fld("ALACAKTL").setValue(satirSayisi(fld("ALACAK").value()) * v);
            fld("BORC").setValue(0);
            fld("BORCTL").setValue(0);
        }
    } else if (ad == QLatin1String("BORC")) {
        // In type 53 the cash account takes no debit. The test is on the account, so it applies
        // wherever that account stands.
        if (tediye && kasaHesabi(fld("HESAPKODU").asString())) {
            u4Uyari(QStringLiteral("Lütfen değer girmeyiniz"));
            fld("BORC").setValue(0);
            return;
        }
        // A line carries one side, so entering a debit clears the credit. The local amount follows
        // from the rate: 100 at 30 gives 3000.
        fld("ALACAK").setValue(0);
        fld("ALACAKTL").setValue(0);
        if (kur > 0) fld("BORCTL").setValue(kur * v);
    } else if (ad == QLatin1String("ALACAK")) {
        // In type 52 the first line, the cash line, takes no credit.
        if (tahsil && ilkSatir) {
            u4Uyari(QStringLiteral("Lütfen değer girmeyiniz"));
            fld("ALACAK").setValue(0);
            return;
        }
        fld("BORC").setValue(0);
        fld("BORCTL").setValue(0);
        if (kur > 0) fld("ALACAKTL").setValue(kur * v);
    } else if (ad == QLatin1String("BORCTL")) {
        fld("ALACAKTL").setValue(0);
        fld("ALACAK").setValue(0);
        // The way back from the local amount: 3000 at a rate of 30 gives 100. The test also keeps
        // a zero rate from dividing.
        if (kur > 0) fld("BORC").setValue(v / kur);
    } else if (ad == QLatin1String("ALACAKTL")) {
        fld("BORCTL").setValue(0);
        fld("BORC").setValue(0);
        if (kur > 0) fld("ALACAK").setValue(v / kur);
    } else {
        // Other columns, a description for instance, change no amount, so the line stays open for
        // editing.
        return;
    }
    // Posted before Toplamal, which sums the rows of the dataset.
    if (kayitDuzenleniyor(mhfish)) mhfish.Post();
    Toplamal();
}

// --- lookups --------------------------------------------------------------------------

int TfmhFisGririsi::satirSirasi() const
{
    // A line being added goes after the others.
    if (mhfish.State() == DataSetState::Insert) return mhfish.RecordCount() + 1;
    // RecNo counts from 1, so callers take 1 or less as the first line; an empty dataset falls on
    // that side too.
    return mhfish.RecNo();
}

QString TfmhFisGririsi::hesapListeModu() const
{
    // Mode "2" serves the types without a cash line. In 52 and 53 the first line opens the list
    // with "0" and the later ones with "1", matching the split that edtcolumn_exit enforces.
    if (!QStringList{"52", "53"}.contains(FisTuru)) return QStringLiteral("2");
    return satirSirasi() <= 1 ? QStringLiteral("0") : QStringLiteral("1");
}

// Draws a block of REFNO values in one step for a bulk entry. If the draw returns 101 for a count
// of 5, the next five new lines get 101 to 105.
void TfmhFisGririsi::reserveLineNumbers(int count)
{
    // Zeroed before drawing, so a failed draw leaves no remains of an earlier block in use.
    m_refsLeft = 0;
    if (count < 1) return;
    m_nextRef = drawNumbers(QStringLiteral("MHFISHREFNO"), QStringLiteral("MHFISH"), QStringLiteral("REFNO"), count,
                            *mhfism.Connection);
    m_refsLeft = count;
}

bool TfmhFisGririsi::untouchedFirstLine() const
{
    // True for a line still being inserted into a voucher that has no others. Any account code or
    // non-zero amount counts as touched, and so does the cash code that types 52 and 53 fill in.
    if (mhfish.State() != DataSetState::Insert || mhfish.RecordCount() > 0) return false;
    if (!mhfish.FieldByName(QStringLiteral("HESAPKODU")).asString().trimmed().isEmpty()) return false;
    for (const char* f : {"BORC", "ALACAK", "BORCTL", "ALACAKTL"})
        if (satirSayisi(mhfish.FieldByName(QLatin1String(f)).value()) != 0) return false;
    return true;
}

void TfmhFisGririsi::mhfishekle(const QString& HesapKodu, double Borc, double Alacak)
{
    mhfish.Append();
    // Raised after Append, so that mhfishNewRecord has given the line its number and defaults, and
    // before the values, so that edtcolumn_exit does not react to them.
    const QScopedValueRollback<bool> sessiz(Yukleniyor, true);
    fld("HESAPKODU").setValue(HesapKodu);
    // The new line has the local currency at rate 1, so the same figure goes into both the entered
    // and the local amount.
    if (Borc != 0) {
        fld("BORC").setValue(Borc);
        fld("BORCTL").setValue(Borc);
    }
    if (Alacak != 0) {
        fld("ALACAK").setValue(Alacak);
        fld("ALACAKTL").setValue(Alacak);
    }
    mhfish.Post();
}

// --- save -----------------------------------------------------------------------------

bool TfmhFisGririsi::evrakNoMevcut()
{
    // Whatever the type; a blank number and the placeholders never clash.
    const QString evrak = mhfism.FieldByName(QStringLiteral("EVRAKNO")).asString();
    // An unfilled number can stand on many vouchers, so it is let through without asking the
    // database.
    if (evrak.trimmed().isEmpty() || evrak.left(10) == QLatin1String("XXXXXXXXXX")) return false;
    Query q(*mhfism.Connection,
            QStringLiteral("select count(*) as CNT from MHFISM where EVRAKNO=:EVRAKNO and FISNO<>:FISNO"));
    // The voucher's own FISNO is excluded; otherwise a saved voucher would clash with itself when
    // saved again.
    q.bind(QStringLiteral("EVRAKNO"), evrak);
    q.bind(QStringLiteral("FISNO"), mhfism.FieldByName(QStringLiteral("FISNO")).value());
    q.exec();
    return q.next() && q.value(0).toInt() > 0;
}

bool TfmhFisGririsi::kaynakSor()
{
    // Vouchers with source "M" pass without a question. Others were written from elsewhere, so the
    // user is warned and must then answer yes, both when saving and when deleting.
    if (mhfism.FieldByName(QStringLiteral("KAYNAK")).asString() == QLatin1String("M")) return true;
    u4Mesaj(kKaynakFarkli, QStringLiteral("Uyarı"), 2);
    return u4Mesaj(kKaynakFarkli + QStringLiteral("\r\n\r\nDevam edecek misiniz?"), QStringLiteral("Dikkat"), 1) == mrYes;
}

// After the pending line is posted; a refusal is followed by "Kayıt işlemi tamamlanamadı".
void TfmhFisGririsi::belgeKontrolu()
{
    // The questions about the whole voucher come before the walk through its lines, so a wrong
    // source or a closed period ends the save early.
    if (!kaynakSor()) Abort();
    if (!u4DonemKontrol(mhfism.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    if (mhfish.IsEmpty()) reddet(QStringLiteral("Hareket girilmemiş"));
    if (evrakNoMevcut()) reddet(QStringLiteral("Evrak no mevcut"));
    // A code that passed its checks passes them again on a later line: asked once a save.
    QSet<QString> hesapGecti, dovizGecti, masrafGecti;
    // setRecNo moves the current line and counts from 1. A refusal inside the loop therefore
    // leaves the user on the line that caused it.
    for (int r = 1; r <= mhfish.RecordCount(); ++r) {
        mhfish.setRecNo(r);
        const QString hesap = fld("HESAPKODU").asString();
        const bool hesapSorulacak = !hesap.isEmpty() && !hesapGecti.contains(hesap);
        if (hesapSorulacak && !codeInTable(QStringLiteral("MHHESAPPLAN"), QStringLiteral("HESAPKODU"), hesap))
            Abort();
        const QString doviz = fld("DOVKOD").asString();
        if (!doviz.isEmpty() && !dovizGecti.contains(doviz)) {
            if (!codeInTable(QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"), doviz)) Abort();
            dovizGecti.insert(doviz);
        }
        const double borc = satirSayisi(fld("BORC").value()), alacak = satirSayisi(fld("ALACAK").value());
        // Refuses a line with both sides empty as well as one with both filled: the two tests are
        // equal in either case.
        if ((borc != 0) == (alacak != 0)) reddet(QStringLiteral("Borç veya Alacak rakamı giriniz"));
        if (satirSayisi(fld("BORCTL").value()) != 0 && satirSayisi(fld("ALACAKTL").value()) != 0)
            reddet(QStringLiteral("Dövizli Borç veya Alacak rakamı giriniz"));
        // Written as a negated "greater than", which refuses zero and negative rates and also a
        // value that is not a number.
        if (!(satirSayisi(fld("DOVKUR").value()) > 0))
            reddet(QStringLiteral("Döviz kurunu 0 veya daha küçük girmeyiniz"));
        if (hesapSorulacak) {
            if (!u4HesapKodKontrol(hesap, true)) Abort();
            // Remembered after both account checks have passed, the table lookup above and the
            // code check here.
            hesapGecti.insert(hesap);
        }
        const QString masraf = fld("MASMERKOD").asString();
        if (!masraf.isEmpty() && !masrafGecti.contains(masraf)) {
            if (!codeInTable(QStringLiteral("MHMASRAF"), QStringLiteral("MASMERKOD"), masraf)) Abort();
            masrafGecti.insert(masraf);
        }
    }
    // The sums are taken afresh from the lines just checked, so the comparison does not depend on
    // earlier edits having called it.
    Toplamal();
    const int ond = session().TutarOndalik;
    if (u4Yuvarla(ond, BorcToplam) != u4Yuvarla(ond, AlacakToplam)) {
        const QString fark = QStringLiteral("Borç Alacak toplamı eşit değil");
        // Type 54 must balance: 100.00 against 99.99 is refused. For the other types the user may
        // accept the difference.
        if (FisTuru == QLatin1String("54") || mhfism.FieldByName(QStringLiteral("FISTURU")).asString() == QLatin1String("54"))
            reddet(fark);
        if (u4Mesaj(fark + QStringLiteral(". Devam edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes)
            Abort();
    }
}

void TfmhFisGririsi::dSetBeforePost()
{
    Tfmastdet2i::dSetBeforePost();
    Database& db = *mhfism.Connection;
    // Voucher writes take the counter's row first, so the number check below sees every
    // voucher committed before this one.
    Query kilit(db, QStringLiteral("UPDATE NOLAR SET FLAGNO=FLAGNO WHERE FLAG=:FLAG"));
    // The update changes no value; it is there for the row lock, which the database holds until
    // the transaction ends. A second save waits here and then finds the first one's EVRAKNO.
    kilit.bind(QStringLiteral("FLAG"), QStringLiteral("MHFISMFISNO"));
    kilit.exec();
    // belgeKontrolu asked the same before the lock was taken, and another user may have saved that
    // number since.
    if (evrakNoMevcut()) throw SaveRefused(QStringLiteral("Evrak no mevcut"));
    const QString kosul = QStringLiteral("FISNO=") + mhfism.FieldByName(QStringLiteral("FISNO")).asString();
    u4LogKaydetBag(QStringLiteral("MHFISM"), kosul, QString(), QStringLiteral("U"), 0, false, db);
}

void TfmhFisGririsi::dSetAfterPost()
{
    Tfmastdet2i::dSetAfterPost();
    // The "I" entry is for a voucher being saved for the first time.
    if (!YeniFis) return;
    const QString kosul = QStringLiteral("FISNO=") + mhfism.FieldByName(QStringLiteral("FISNO")).asString();
    u4LogKaydetBag(QStringLiteral("MHFISM"), kosul, QString(), QStringLiteral("I"), 0, false, *mhfism.Connection);
    // The flag falls after the commit, not here. If the transaction is rolled back, the voucher is
    // still new and the next attempt logs "I" again.
    mhfism.Connection->afterCommit([this] { YeniFis = false; });
}

void TfmhFisGririsi::dSetBeforeEdit()
{
    Tfmastdet2i::dSetBeforeEdit();
    // A voucher taken into edit exists already, so its save must not be logged as an insert.
    YeniFis = false;
}

// --- delete ---------------------------------------------------------------------------

void TfmhFisGririsi::silmeKontrolleri()
{
    if (!kaynakSor()) Abort();
}

void TfmhFisGririsi::mhfisno_bosalt()
{
    const double fisNo = mhfism.FieldByName(QStringLiteral("FISNO")).asFloat();
    const QString tablo = kaynakTablosu(mhfism.FieldByName(QStringLiteral("KAYNAK")).asString());
    // Without a source table there is nothing to release. A number of 0 must not reach the update,
    // because 0 is the value that marks records without a voucher.
    if (tablo.isEmpty() || fisNo <= 0) return;
    // The table name cannot be bound as a parameter and is joined into the text; it comes from
    // kaynakTablosu, not from the voucher. The number is bound.
    Query q(*mhfism.Connection, QStringLiteral("update ") + tablo + QStringLiteral(" set MHFISNO=0 where MHFISNO=:MHFISNO"));
    q.bind(QStringLiteral("MHFISNO"), fisNo);
    q.exec();
}

// After the revision copy "D", which takes the lines with it.
void TfmhFisGririsi::belgeyiSil(Database&, double)
{
    // The source records are released first, so they do not keep pointing at a voucher that is
    // gone and can be integrated again.
    if (mhfism.FieldByName(QStringLiteral("KAYNAK")).asString() != QLatin1String("M")) mhfisno_bosalt();
    declaredDetail()->deleteLines();
}

// --- menu entries built by later units ------------------------------------------------

void TfmhFisGririsi::HesapEkstreF81Click()
{
    // A first line still being added does not count as a row yet, but its account can already be
    // looked up.
    if (mhfish.IsEmpty() && mhfish.State() != DataSetState::Insert) return;
    const QString hesap = mhfish.FieldByName(QStringLiteral("HESAPKODU")).asString();
    if (!hesap.trimmed().isEmpty()) mhMuavinDefteriSorguAcSeam()(hesap, this);
}

void TfmhFisGririsi::EntegreFiler1Click()
{
    if (mhfism.IsEmpty()) return;
    mhEntegreFislerAcSeam()(mhfism.FieldByName(QStringLiteral("KAYNAK")).asString(),
                            mhfism.FieldByName(QStringLiteral("FISNO")).asFloat(), this);
}

void TfmhFisGririsi::FaturaGirii1Click()
{
    if (!QStringList{"52", "53", "54"}.contains(FisTuru)) return;
    // The lines go into the voucher being edited; a saved one is taken into edit first.
    if (!editing() && !mhfism.IsEmpty()) btneditClick();
    // Asked again because btneditClick can leave the voucher out of edit, and lines must not be
    // added then.
    if (!editing()) return;
    mhFaturaGirisAc(*this, FisTuru);
}

void TfmhFisGririsi::AlFiiOlutur1Click()
{
    // Opening lines are built into a voucher being created, not into one already saved.
    if (mhfism.State() != DataSetState::Insert) return;
    mhacilisfisolusturmaAc(*this, mhfism.FieldByName(QStringLiteral("FISNO")).asFloat());
}

void TfmhFisGririsi::dropUntouchedFirstLine()
{
    // For callers that add lines of their own and do not want the blank line of a new voucher left
    // among them.
    if (untouchedFirstLine()) mhfish.Cancel();
}

TfmhFisGririsi* mhFisGirisiAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre,
                              const QString& ListeGizle, QWidget* Sahip)
{
    return openForm<TfmhFisGririsi>(
        {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle, .owner = Sahip});
}

// --- print, copy, import and the closing voucher --------------------------------------

QList<std::pair<QString, DataSet*>> TfmhFisGririsi::printDataSets()
{
    return {{QStringLiteral("qmhfism"), &qmhfism},
            {QStringLiteral("qmhfish"), &qmhfish},
            {QStringLiteral("qmhhesapplanview"), &qmhhesapplanview},
            {QStringLiteral("mhfism"), &mhfism}};
}

void TfmhFisGririsi::SorguAc()
{
    // The queries read voucher data from the database by number, which is why the print and design
    // entries first make sure that the voucher is saved.
    fisBasimVerisiAc(qmhhesapplanview, qmhfism, qmhfish, mhfism.FieldByName(QStringLiteral("FISNO")).value());
}

void TfmhFisGririsi::FiBasm1Click()
{
    if (!kaydedilmis()) return;
    if (mhfism.IsEmpty()) return;
    SorguAc();
    const PrintOwner owner = printOwnerOf(this, {&mhfism, &qmhfish});
    FormYazdir(QStringLiteral("F_MHFISM"), QString(), &qmhfish, &mhfism, nullptr, QString(), QString(), &owner, QString(), 0);
}

void TfmhFisGririsi::fisdizaynClick()
{
    if (!kaydedilmis()) return;
    // The design can be opened without a voucher; the print queries are then left as they are.
    if (!mhfism.IsEmpty()) SorguAc();
    rapharm_maslisAc(QStringLiteral("F_MHFISM"), QStringLiteral("F"), &qmhfish, &mhfism, nullptr, QString(), QString(), this,
                     0, QString(), QString(), 0, false);
}

void TfmhFisGririsi::KopyasnOlutur1Click()
{
    if (!kaydedilmis()) return;
    if (mhfism.IsEmpty() || !u4BelgeEklemeYetkisi(ModulKodu)) return;
    if (u4Mesaj(QStringLiteral("Fiş kopyasını oluşturmak istediğinize emin misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes)
        return;
    // The result is the copy's number, and a value above 0 is needed to open it below.
    const double yeni = u4BelgeAktar(23, mhfism.FieldByName(QStringLiteral("FISNO")).asFloat());
    u4Uyari(QStringLiteral("İşlem tamamlanmıştır"));
    if (listTabVisible()) requeryList(false);
    // Converted to a whole number because QString::number on a double keeps six significant
    // digits: 1234567 would become 1.23457e+06 and spoil the filter.
    if (yeni > 0)
        mhFisGirisiAc(false, false, QStringLiteral("FISNO=") + QString::number(qint64(yeni)), QStringLiteral("1"), this);
}

void TfmhFisGririsi::Exceldenfiaktarm1Click()
{
    if (!editing() && mhfism.IsEmpty()) return;
    QString dosya;
    if (!exceldosyasecAc(fisAktarimAciklamasi(), dosya, this)) return;
    // A saved voucher is taken into edit after the file has been chosen, so cancelling the choice
    // leaves it untouched.
    if (!editing()) btneditClick();
    if (!editing()) return;
    QStringList log;
    mhfish.DisableControls();
    {
        // Whatever happens to the rows: the log written, the user told where, the totals and the grid.
        const auto son = qScopeGuard([this, &log] {
            // What is left of the reserved block is dropped, so that lines typed later draw their
            // own numbers.
            m_refsLeft = 0;
            mhfish.EnableControls();
            const bool yazildi = fisAktarimLogYaz(log);
            u4Uyari(yazildi ? QStringLiteral("Aktarım ayrıntıları muhasebefisaktar.txt log dosyasına yazıldı:\r\n")
                                  + fisAktarimLogDosyasi()
                            : QStringLiteral("Aktarım log dosyası yazılamadı:\r\n") + fisAktarimLogDosyasi());
            Toplamal();
            // A new voucher's untouched first line stays as it was, not posted empty.
            if (!untouchedFirstLine()) mhfish.First();
        });
        QList<WorkbookSheet> sayfalar;
        try {
            sayfalar = readWorkbook(dosya);
        } catch (const WorkbookError&) {
            // The return still runs the guard above, so the unreadable file ends up in the log and
            // the user is told where to look.
            log << QStringLiteral("Excel dosyası okunamadı: ") + dosya;
            return;
        }
        if (sayfalar.isEmpty()) return;
        // Cancelled before the rows come in, or the blank line would be posted as the first line
        // of the import.
        if (untouchedFirstLine()) mhfish.Cancel();
        const WorkbookSheet& sayfa = sayfalar.first();
        // Two lines at most per row.
        reserveLineNumbers(2 * std::max(0, sayfa.lastRow() - 1));
        // mhfishekle is handed over as the way to add a line, so the import needs to know nothing
        // of this form. Both amounts are taken as local currency.
        fisSatirlariniAktar(*mhfism.Connection, sayfa, fisAktarimYontemi(),
                            [this](const QString& kod, double borc, double alacak) { mhfishekle(kod, borc, alacak); }, log);
    }
}

void TfmhFisGririsi::generateClosingLines()
{
    Database& db = *mhfism.Connection;
    // With a closing voucher already present the new one stays empty, with its blank first line,
    // for the user to fill.
    if (kapanisFisiVar(db)) return;
    // Set up before the controls are disabled; whatever happens below, the grid comes back, the
    // bar disappears and unused numbers are dropped.
    const auto son = qScopeGuard([this] {
        m_refsLeft = 0;
        mhfish.EnableControls();
        if (Gauge1) Gauge1->hide();
    });
    mhfish.DisableControls();
    try {
        // All closing lines are worked out before the first one is added, so a failure in the
        // calculation leaves the voucher's lines as they were.
        const std::vector<KapanisSatiri> satirlar = kapanisSatirlari(db, session().TutarOndalik);
        if (Gauge1) {
            // The bar goes 8 pixels to the right of the date edit, at its height. Without that
            // edit it keeps its present place.
            if (QWidget* tarih = u4EkranKontrolBul(GirisPaneli, QStringLiteral("TARIH")))
                Gauge1->setGeometry(tarih->geometry().right() + 8, tarih->geometry().top(), 200, tarih->height());
            Gauge1->setRange(0, int(satirlar.size()));
            Gauge1->setValue(0);
            Gauge1->show();
            Gauge1->raise();
        }
        if (untouchedFirstLine()) mhfish.Cancel();
        // One number per closing line, drawn as a block instead of once for every line.
        reserveLineNumbers(int(satirlar.size()));
        int n = 0;
        for (const KapanisSatiri& s : satirlar) {
            mhfishekle(s.HesapKodu, s.Borc, s.Alacak);
            if (Gauge1) Gauge1->setValue(++n);
        }
        Toplamal();
    } catch (const std::exception&) {
        if (Gauge1) Gauge1->hide();
        // Lines added before the failure stay in the voucher, so the totals are taken again to
        // agree with them.
        Toplamal();
        u4Uyari(QStringLiteral("Kapanış fişi oluşturulamadı"));
        return;
    }
    if (Gauge1) Gauge1->hide();
    u4Uyari(QStringLiteral("Kapanış fişi oluşturuldu, kontrol edip kaydediniz"));
}

// Defines a function that returns one static Seam, made on the first call with its name. Since a
// reference comes back, whoever fills the seam and the menu entries here work on the same object.
#define VX_LEDGER_SEAM(fn, sig, name)                                                                                  \
    Seam<sig>& fn()                                                                                                    \
    {                                                                                                                  \
        static Seam<sig> seam(name);                                                                                   \
        return seam;                                                                                                   \
    }
// The ledger query takes an account code, the list of related vouchers a source letter and a
// voucher number; both get the calling form last.
VX_LEDGER_SEAM(mhMuavinDefteriSorguAcSeam, void(const QString&, QWidget*), "mhMuavinDefteri_SorguAc")
VX_LEDGER_SEAM(mhEntegreFislerAcSeam, void(const QString&, double, QWidget*), "mhEntegreFislerAc")
#undef VX_LEDGER_SEAM

} // namespace vx
