// The stock-document form's commands: the popup menu, the buttons beside the lines, the
// order conversion and the waybill summary.
#include "stockdocs/uretimhar.h"

#include "core/formoptions.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"
#include "framework/u4popup.h"
#include "stock/stokfistip.h"
#include "stock/topluserino.h"
#include "stockdocs/belgekomut.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/fatbarkodgirisi.h"
#include "stockdocs/fathesap.h"
#include "stockdocs/irsaktar.h"
#include "stockdocs/kdvtevkifat.h"
#include "stockdocs/stokkolietiket.h"
#include "stockdocs/stokmaliyet.h"
#include "stockdocs/teklifTutar2.h"
#include "stockdocs/uretimhar_kur.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace vx {

namespace {

// The six STOK columns a line's long description may take, with their commands.
const std::pair<const char*, const char*> kAciklamaKomutlari[] = {
    {"Stok adı ekle", "CINSI"},          {"Kısa açıklama ekle", "ACIKLAMA"},    {"Uzun açıklama ekle", "STOKDETAY"},
    {"Stok adı 2 ekle", "CINSI2"},       {"Kısa açıklama 2 ekle", "ACIKLAMA2"}, {"Uzun açıklama 2 ekle", "STOKDETAY2"},
};

// The kind text each conversion key writes.
QString anahtarTuru(const QString& anahtar)
{
    // Matching is case-sensitive, and a key not listed here yields an empty string.
    // SatirEkleFatura takes that as an unknown key and stops before it touches the document.
    if (anahtar == QLatin1String("NSFAT")) return fisturu::satis();
    if (anahtar == QLatin1String("NAFAT")) return fisturu::alis();
    if (anahtar == QLatin1String("ISFAT")) return QStringLiteral("İade verilen");
    if (anahtar == QLatin1String("IAFAT")) return QStringLiteral("İade alınan");
    if (anahtar == QLatin1String("KGFAT")) return QStringLiteral("Konsinye giriş");
    if (anahtar == QLatin1String("KCFAT")) return QStringLiteral("Konsinye çıkış");
    return QString();
}

} // namespace

// Wires the form's commands once. The handlers read the document through bm, bs and the datasets
// when they run, so they see the values current at the click and not those at setup.
void Turetimhar::komutlariKur()
{
    // The lambdas below capture kodu by value, because this local is gone by the time a command
    // runs.
    const auto kodu = [this] { return bm("KODU"); };
    // Code C100 with document number A12 gives "C100-A12", which safeBaseName then turns into the
    // file name.
    cikti.tanim.dosyaAdi = [this, kodu] { return safeBaseName(kodu() + u'-' + bm("EVRAKNO")); };
    cikti.tanim.mail = [this] { return kartMaili("KODU", false); };
    islemleriEkle(
        {{&ExcelDokumu1, "ExcelDokumu1", "Excel Dökümü", {}, cikti.excel(QStringLiteral("F_XLSFAT1"))},
         {&Ekstre1, "Ekstre1", "Ekstre", QKeySequence(Qt::ALT | Qt::Key_F5),
          [kodu] {
              // The blank test stands first, so the permission check is not even asked when the
              // document has no account code.
              if (bos(kodu()) || !u4ModulYetkiKontrol(QStringLiteral("M_CARI_EKSTRE"), true)) return;
              openDeclaredForm(QStringLiteral("Tfsorcekstre"), {.kod = kodu()});
          }},
         {&StokKart1, "StokKart1", "Stok Kart", QKeySequence(Qt::Key_F8), cikti.stokBilgi()},
         {&StokFiyatBilgi1, "StokFiyatBilgi1", "Stok Fiyat Bilgi", QKeySequence(Qt::SHIFT | Qt::Key_F8),
          [this] { komutlar.stokFiyatBilgi(); }},
         {&OdemePlani1, "OdemePlani1", "Ödeme Planı", QKeySequence(Qt::SHIFT | Qt::Key_F9),
          [this, kodu] {
              // A payment plan exists only for purchase and sales documents; the other kinds leave
              // silently.
              const QString tur = bm("FISTURU");
              if (tur != fisturu::alis() && tur != fisturu::satis()) return;
              // The plan is tied to the document through FATNO = FISNO, so a document still being
              // inserted is turned away here.
              if (stkfis.State() == DataSetState::Insert) return;
              // The new plan is prefilled from the document. Its Tarih is taken from FVADE and not
              // from the document's own TARIH.
              openDeclaredForm(QStringLiteral("Tfodemepln2"),
                               {.yeni = true,
                                .kod = kodu(),
                                .ek = {{QStringLiteral("BagAlan"), QStringLiteral("FATNO")},
                                       {QStringLiteral("BagNo"), bs("FISNO")},
                                       {QStringLiteral("Tutar"), bs("GENTOPC")},
                                       {QStringLiteral("FisTuru"), tur},
                                       {QStringLiteral("EvrakNo"), bm("EVRAKNO")},
                                       {QStringLiteral("Tarih"), stkfis.FieldByName(QStringLiteral("FVADE")).asDateTime()}}});
          }},
         {&KdvTevkifati1, "KdvTevkifati1", "KDV Tevkifatı", QKeySequence(Qt::CTRL | Qt::Key_F12),
          [this] { komutlar.kdvTevkifati(); }},
         {&IrsaliyeAktar1, "IrsaliyeAktar1", "İrsaliye Aktar", {},
          [this, kodu] { irsaktarAc(QStringLiteral("S"), kodu(), bm("FISTURU"), bs("FISNO"), this); }},
         {&Maliyetler1, "Maliyetler1", "Maliyetler", {},
          [this, kodu] {
              komutlar.maliyetler({fisturu::satis(), fisturu::uretimIslem()},
                                  QStringLiteral("Stok Maliyet (C.H.Kodu: ") + kodu() + QStringLiteral(" Evrak No: ")
                                      + bm("EVRAKNO") + u')',
                                  QStringLiteral("furetimhar"));
          }},
         {&KoliEtiketi1, "KoliEtiketi1", "Koli Etiketi", {},
          [this, kodu] {
              QString adres = bm("ADRESKOD");
              // Without an address code the label falls back to the account card, for example SEMT
              // "Moda" and SEHIR "Bursa" give "Moda/Bursa".
              if (bos(adres)) adres = alanMetni(kart, "SEMT") + u'/' + alanMetni(kart, "SEHIR");
              stokkolietiketAc(kodu(), adres, bm("EVRAKNO"));
          }},
         {&RafKoduBakiye1, "RafKoduBakiye1", "Raf Kodu Bakiye", QKeySequence(Qt::ALT | Qt::Key_R),
          [this] { komutlar.rafKoduBakiye(); }},
         {&KurGuncelle1, "KurGuncelle1", "Kur Güncelle", {}, [this] { furetimhar_kurAc(*this); }},
         {&BarkodGirisi1, "BarkodGirisi1", "Barkod Girişi", QKeySequence(Qt::CTRL | Qt::Key_B),
          [this] { komutlar.barkodGirisi(); }},
         {&ExcelDizayn1, "ExcelDizayn1", "Excel Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F11),
          cikti.formDizayn(QStringLiteral("F_XLSFAT1"))}});

    // The buttons beside the lines: the document's own commands.
    const std::pair<QToolButton*, std::function<void()>> dugmeler[] = {
        {btnSeriNo, [this] { btnSeriNoClick(); }},
        {btnAlternatifStok, [this] { btnAlternatifStokClick(); }},
        {btnBarkodGirisi, [this] { komutlar.barkodGirisi(); }},
        {btnKdvTevkifati, [this] { komutlar.kdvTevkifati(); }},
        {btnOdemePlani, [this] { OdemePlani1->trigger(); }},
        {btnIrsaliyeAktar, [this] { IrsaliyeAktar1->trigger(); }},
        {btnAciklamaListesi, [this] { komutlar.aciklamaListesi(); }},
    };
    // Buttons and menu entries share one implementation: some call the same method, while payment
    // plan and waybill transfer trigger the menu action itself, so a change to the action's
    // handler reaches both.
    for (const auto& [b, f] : dugmeler) {
        connect(b, &QToolButton::clicked, this, guarded(f));
        b->setEnabled(true);
    }
    for (const auto& [baslik, sutun] : kAciklamaKomutlari) {
        // The captions hold Turkish letters and need UTF-8 decoding; the column names are plain
        // ASCII, so Latin-1 is enough for them.
        QAction* a = pmAciklama->addAction(QString::fromUtf8(baslik));
        // The column is fixed when the menu is built, but the stock code is read at the click, so
        // the text goes to the line that is current then.
        connect(a, &QAction::triggered, this, guarded([this, s = QString::fromLatin1(sutun)] {
                    AciklamaEkle(s, alanMetni(stokharu, "STOKKOD"));
                }));
    }
    connect(btnAciklamaEkle, &QToolButton::clicked, this, guarded([this] { u4PopupGoster(this, btnAciklamaEkle, pmAciklama); }));
    connect(btnYukari, &QToolButton::clicked, this, guarded([this] { KayitTasi(true); }));
    connect(btnAsagi, &QToolButton::clicked, this, guarded([this] { KayitTasi(false); }));
}

// --- The buttons beside the lines ------------------------------------------------------------

void Turetimhar::btnSeriNoClick()
{
    if (!stokharu.Active() || stokharu.IsEmpty()) return;
    // The header has to be in edit state before GC is written to it. GC is worked out again from
    // the document kind first, because the serial number step on the last line is given the value
    // read back from the header.
    duzenlemeyeAl(stkfis);
    stkfis.FieldByName(QStringLiteral("GC")).setValue(gCal(bm("FISTURU"), bm("GC"), bm("GCOLD")));
    seriNoSatiri(bm("GC"));
}

// Offers the items related to the current line's item in either direction: those it names as
// alternatives and those that name it. The picked code replaces the line's STOKKOD.
void Turetimhar::btnAlternatifStokClick()
{
    if (!stokharu.Active() || stokharu.IsEmpty()) return;
    const QString kod = alanMetni(stokharu, "STOKKOD");
    if (bos(kod)) return;
    // K0 is the line's own code and A1 to A3 are its alternatives. These names must match the
    // placeholders in the lookup filter below.
    Params p{{QStringLiteral("K0"), kod}};
    {
        // The inner block ends the query before the lookup window opens.
        Query q(*Baglanti, QStringLiteral("select STOKKODA1,STOKKODA2,STOKKODA3 from STOK where STOKKOD=:STOKKOD"));
        q.bind(QStringLiteral("STOKKOD"), kod);
        q.exec();
        // When the item has no STOK row the three alternatives are still added as empty strings,
        // so each placeholder of the filter has a field to bind from.
        const bool var = q.next();
        for (int i = 1; i <= 3; ++i)
            p.emplace_back(QStringLiteral("A%1").arg(i), var ? q.text(QStringLiteral("STOKKODA%1").arg(i)) : QString());
    }
    // The lookup binds the filter's names from the dataset it is given.
    DataSet degerler;
    // Fields and cells are both built by walking p in the same order, which is what keeps each
    // value under its own name in the single row.
    for (const auto& [ad, v] : p) degerler.addField(ad, u'V', 30);
    degerler.Open();
    DataRow satir;
    for (const auto& [ad, v] : p) satir.push_back(v);
    degerler.appendRow(satir);
    degerler.First();
    QString secilen;
    // If the line holds S1 and S1 has S2 as STOKKODA1, the list shows S2 through :A1, and also an
    // item S9 whose STOKKODA2 is S1 through :K0.
    u4listAc(QStringLiteral("STOK"),
             QStringLiteral("(STOKKOD=:A1 or STOKKOD=:A2 or STOKKOD=:A3 or STOKKODA1=:K0 or STOKKODA2=:K0 or STOKKODA3=:K0)"),
             QStringLiteral("STOKKOD"), QStringLiteral("STOKKOD"), QString(), QString(), &degerler, QString(), QString(),
             QString(), secilen);
    // Nothing picked leaves secilen empty, and the line is not put into edit state.
    if (bos(secilen)) return;
    duzenlemeyeAl(stokharu);
    stokharu.FieldByName(QStringLiteral("STOKKOD")).setValue(secilen);
}

// Puts one STOK text of the given item into the current line's STOKACIK, replacing what was there.
// The line stays in edit state; posting is left to the caller or the user.
void Turetimhar::AciklamaEkle(const QString& Sutun, const QString& StokKod)
{
    if (bos(Sutun) || bos(StokKod)) return;
    // Only the six columns of the description menu are ever read.
    QString sutun;
    for (const auto& k : kAciklamaKomutlari)
        if (Sutun.compare(QLatin1String(k.second), Qt::CaseInsensitive) == 0) sutun = QLatin1String(k.second);
    if (sutun.isEmpty()) return;
    // A column name cannot be a bound parameter, so it is joined into the statement. It comes from
    // the fixed table and not from the argument: "cinsi" is looked up as CINSI, and a name outside
    // the table has already returned.
    const QVariant metin = Baglanti->scalar(QStringLiteral("SELECT ") + sutun + QStringLiteral(" from STOK where STOKKOD=:STOKKOD"),
                                            {{QStringLiteral("STOKKOD"), StokKod}});
    duzenlemeyeAl(stokharu);
    stokharu.FieldByName(QStringLiteral("STOKACIK")).setValue(metin.toString());
}

// Moves the current line by exchanging its SIRANO with that of its neighbour. No other column is
// written, so SIRANO alone carries the order of the lines.
void Turetimhar::KayitTasi(bool Yukari)
{
    if (!stokharu.Active() || stokharu.IsEmpty()) return;
    // Pending changes are posted before the position is read, since the steps below leave this
    // record and the post may affect where it stands.
    if (stokharu.State() == DataSetState::Edit || stokharu.State() == DataSetState::Insert) stokharu.Post();
    const int cur = stokharu.RecNo();
    const int komsu = Yukari ? cur - 1 : cur + 1;
    // The first line cannot go up nor the last one down; both cases end without a change.
    if (komsu < 1 || komsu > stokharu.rowsAtHand()) return;
    const Field& sira = stokharu.FieldByName(QStringLiteral("SIRANO"));
    const QVariant benim = stokharu.rowValue(cur - 1, sira);
    // Both numbers are read before either is written; otherwise the second write would copy back
    // the number just stored.
    const QVariant onun = stokharu.rowValue(komsu - 1, sira);
    {
        const IcGuncellemeKapsami kapsam(IcGuncelleme, stokharu);
        stokharu.setRecNo(komsu);
        stokharu.Edit();
        stokharu.FieldByName(QStringLiteral("SIRANO")).setValue(benim);
        stokharu.Post();
        stokharu.setRecNo(cur);
        stokharu.Edit();
        stokharu.FieldByName(QStringLiteral("SIRANO")).setValue(onun);
        stokharu.Post();
    }
    // The cache keeps the order the rows were read in: the two rows change places in it.
    stokharu.sortRows(QStringLiteral("SIRANO"));
    // After the sort the moved line stands where its neighbour was, so going there keeps the user
    // on the same line and a repeated click moves it on.
    stokharu.setRecNo(komsu);
}

// --- Rates -----------------------------------------------------------------------------------

void Turetimhar::KurGuncelle(double Kur1, double Kur2, double Kur3, double Kur4)
{
    // The header goes into edit state even if no line turns out to match a currency.
    duzenlemeyeAl(stkfis);
    const double kurlar[] = {Kur1, Kur2, Kur3, Kur4};
    const Field& dov = stokharu.FieldByName(QStringLiteral("DOVKOD"));
    for (int r = 0; r < stokharu.rowsAtHand(); ++r)
        for (int n = 0; n < 4; ++n) {
            // The rates run parallel to the session's four currency codes. A rate of 0 means
            // "leave this currency alone": with rates 32.5, 0, 0, 0 only lines in the first
            // currency change.
            if (kurlar[n] == 0 || stokharu.rowValue(r, dov).toString() != session().DovizKodlari[n]) continue;
            // A line must be the current record before it can be edited, and record numbers are
            // one higher than the row index.
            stokharu.setRecNo(r + 1);
            duzenlemeyeAl(stokharu);
            stokharu.FieldByName(QStringLiteral("DOVKUR")).setValue(kurlar[n]);
            stokharu.Post();
        }
    // The totals are worked out once, after the last line has its rate, and not per line.
    BelgeToplamHesapla(stkfis, stokharu, VarsayilanKdv, FisTuruKodu);
    if (!stokharu.IsEmpty()) stokharu.First();
}

// --- Orders into the document --------------------------------------------------------------------

bool Turetimhar::SatirEkleFatura(const QString& Anahtar, const ConvertedLine& Satir)
{
    const TopluSatirKapsami toplu(*this);
    const QString tur = anahtarTuru(Anahtar);
    // The key is checked before the header or a line is written, so an unknown key leaves the
    // document as it was.
    if (tur.isEmpty()) {
        u4Uyari(QStringLiteral("Tanımsız fatura dönüşüm anahtarı: ") + Anahtar);
        Abort();
    }
    const FieldMap& b = Satir.header;
    const FieldMap& l = Satir.line;
    // The header: each column written only when it differs, in this order.
    baslikYaz("FISTURU", tur, u'V', true);
    static const std::pair<const char*, QChar> baslik[] = {
        {"TARIH", u'D'},      {"SIPTAR", u'D'},     {"FVADE", u'D'},     {"ITARIH", u'D'},      {"SEVKTAR", u'D'},
        {"EVRAKNO", u'V'},    {"SIPNO", u'V'},      {"KODU", u'V'},      {"ADRESKOD", u'V'},    {"SIPVEREN", u'V'},
        {"TAKIPREFNO", u'V'}, {"ACIKLAMA", u'V'},   {"PKODU", u'V'},     {"ODEMESEKLI", u'V'},  {"FISACIK", u'V'},
        {"FKDV", u'F'},       {"KKDV", u'F'},       {"FISKONTO", u'F'},  {"SISKONTO", u'F'},    {"FISKONTO2", u'F'},
        {"FISKONTO3", u'F'},  {"FISKONTO4", u'F'},  {"FISKONTO5", u'F'}, {"TAHKDVPAY", u'I'},   {"TAHKDVPAYDA", u'I'},
        {"TEVKDVPAY", u'I'},  {"TEVKDVPAYDA", u'I'}};
    baslikHizala(b, baslik, l, true);

    // The line: each column's own rule runs as it is set, so a later column overrides
    // what an earlier rule proposed.
    stokharu.Append();
    satirDegerleriniYaz(l);
    const QString siphno = l.text(QStringLiteral("SIPHNO"));
    // A blank order line number is stored as null and not as 0, so the line carries no order link.
    // A text such as " 118 " becomes 118. The summary in topluirsaliye joins on this column.
    stokharu.FieldByName(QStringLiteral("SIPHNO")).setValue(bos(siphno) ? QVariant() : QVariant(siphno.trimmed().toDouble()));
    stokharu.Post();
    // A failure leaves by exception, so a normal return is true.
    return true;
}

// --- The waybill summary -----------------------------------------------------------------------

void Turetimhar::topluirsaliye()
{
    // The fields are defined on the first call only, and before the dataset is opened; later calls
    // reuse them.
    if (topluirs.fieldCount() == 0) {
        for (const char* a : {"TIRSNO", "TIRSEVRNO", "TIRSTARIH", "TSIPEVRNO"}) topluirs.addField(QLatin1String(a), u'V', 255);
    }
    if (!topluirs.Active()) topluirs.Open();
    QString tirsno, tirsevrno, tirstarih, tsipevrno;
    const auto ekle = [](QString& hedef, const QString& deger) {
        // Empty entries add no comma: "A1", "" and "A2" give "A1,A2".
        if (deger.isEmpty()) return;
        if (!bos(hedef)) hedef += u',';
        hedef += deger;
    };
    // With no open document the number is 0, and the three queries below run with that.
    const double fisno = stkfis.Active() && !stkfis.IsEmpty() ? stkfis.FieldByName(QStringLiteral("FISNO")).asFloat() : 0;
    Database& db = *Baglanti;
    {
        // Grouping lists a waybill once, however many of its lines the document holds.
        Query q(db, QStringLiteral("SELECT IFISNO FROM STOKHAR WHERE FISNO=:FISNO GROUP BY IFISNO"));
        q.bind(QStringLiteral("FISNO"), fisno);
        q.exec();
        // The number is held as a double; format 'f' with no decimals writes 1234567 in full,
        // where the default format would give 1.23457e+06.
        while (q.next())
            if (!q.value(0).isNull()) ekle(tirsno, QString::number(q.value(0).toDouble(), 'f', 0));
    }
    {
        // Numbers and dates come from the same pass in FISNO order, so both texts list the
        // waybills in the same sequence.
        Query q(db, QStringLiteral("SELECT EVRAKNO,TARIH FROM IRSM WHERE FATFISNO=:FATFISNO ORDER BY FISNO"));
        q.bind(QStringLiteral("FATFISNO"), fisno);
        q.exec();
        while (q.next()) {
            ekle(tirsevrno, q.text(QStringLiteral("EVRAKNO")).trimmed());
            const QDateTime t = q.value(QStringLiteral("TARIH")).toDateTime();
            // As the date-and-time text: the time only when there is one.
            ekle(tirstarih, !t.isValid() ? QString()
                            : t.time() == QTime(0, 0) ? t.toString(QStringLiteral("dd.MM.yyyy"))
                                                      : t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        }
    }
    {
        // A line reaches its order number in two steps: SIPHNO finds the order line in SIPH, and
        // that line's SIPNO finds the order in SIPM.
        Query q(db, QStringLiteral("select M.EVRAKNO from STOKHAR H left outer join SIPH S on S.SIPHNO=H.SIPHNO "
                                   "left outer join SIPM M on M.SIPNO=S.SIPNO where H.FISNO=:FISNO group by M.EVRAKNO "
                                   "order by M.EVRAKNO"));
        q.bind(QStringLiteral("FISNO"), fisno);
        q.exec();
        while (q.next()) ekle(tsipevrno, q.text(QStringLiteral("EVRAKNO")).trimmed());
    }
    // The summary is a single row: appended the first time, overwritten afterwards.
    if (topluirs.IsEmpty()) topluirs.Append();
    else topluirs.Edit();
    // Each text is cut to 255 characters, the width the fields were defined with, so a long list
    // may end in the middle of an entry.
    topluirs.FieldByName(QStringLiteral("TIRSNO")).setValue(tirsno.left(255));
    topluirs.FieldByName(QStringLiteral("TIRSEVRNO")).setValue(tirsevrno.left(255));
    topluirs.FieldByName(QStringLiteral("TIRSTARIH")).setValue(tirstarih.left(255));
    topluirs.FieldByName(QStringLiteral("TSIPEVRNO")).setValue(tsipevrno.left(255));
    topluirs.Post();
}

// --- Waybills into the invoice ------------------------------------------------------------------

bool Turetimhar::irsaliyeleriAktar(const QList<double>& IrsFisNolari)
{
    if (IrsFisNolari.isEmpty()) return false;
    if (stkfis.State() != DataSetState::Edit && stkfis.State() != DataSetState::Insert) stkfis.Edit();
    // The list is filled only for the duration of this save. irsaliyeAktarimKontrolu reads it from
    // inside the save, so it must be set before shesap and cleared on each way out.
    m_aktarilanIrsaliyeler = IrsFisNolari;
    try {
        shesap();
    } catch (...) {
        // A list left behind would make a later ordinary save check these waybills again. The
        // lines are reloaded before the exception goes on to the caller.
        m_aktarilanIrsaliyeler.clear();
        detay_refresh();
        throw;
    }
    // Success is read from the dataset: a header still in edit or insert state was not saved, even
    // though shesap threw nothing.
    const bool kaydedildi = stkfis.State() != DataSetState::Edit && stkfis.State() != DataSetState::Insert;
    m_aktarilanIrsaliyeler.clear();
    if (!kaydedildi) {
        // The refused save moved nothing: the waybills' lines leave the cache again.
        detay_refresh();
        // The totals come after the reload, so they are computed from the lines that remain.
        kurallar.toplamlariHesapla();
    }
    return kaydedildi;
}

void Turetimhar::irsaliyeAktarimKontrolu()
{
    // Inside the save's transaction: each waybill is held by its own row, then must still be
    // free, and none of its lines may have gone to another document.
    Database& db = *Baglanti;
    const double fisno = bs("FISNO");
    // In a save that transfers no waybills the list is empty and nothing is checked.
    for (const double irs : m_aktarilanIrsaliyeler) {
        // The update writes 0 over 0 or null; its purpose is the row it holds and the count it
        // returns. A free waybill gives 1, one whose FATFISNO is 77 gives 0.
        const int tutulan = db.exec(QStringLiteral("update IRSM set FATFISNO=0 where FISNO=:FISNO and COALESCE(FATFISNO,0)=0"),
                                    {{QStringLiteral("FISNO"), irs}});
        // Lines with a null or 0 FISNO, and lines already in this document, do not count as taken.
        const int baskasinin =
            db.scalar(QStringLiteral("select count(*) from STOKHAR where IFISNO=:IFISNO and COALESCE(FISNO,0)<>0 and FISNO<>:FISNO"),
                      {{QStringLiteral("IFISNO"), irs}, {QStringLiteral("FISNO"), fisno}})
                .toInt();
        // One taken waybill is enough to refuse the whole save, the others in the list included.
        if (tutulan == 0 || baskasinin > 0) {
            // The message names the waybill by its document number, or by its internal number when
            // that is blank.
            const QString evrak =
                db.scalar(QStringLiteral("select EVRAKNO from IRSM where FISNO=:FISNO"), {{QStringLiteral("FISNO"), irs}})
                    .toString()
                    .trimmed();
            throw SaveRefused(QStringLiteral("İrsaliye başka bir faturaya aktarılmış: ")
                              + (evrak.isEmpty() ? QString::number(irs, 'f', 0) : evrak));
        }
    }
}

// Keeps the totals in step when the user leaves a line with the arrow or page keys. The key itself
// is not consumed and goes on to the base class.
bool Turetimhar::eventFilter(QObject* o, QEvent* e)
{
    if (o != DBGrid2->view() || e->type() != QEvent::KeyPress || !DBGrid2->model()->Editable)
        return StokBelgeFormu::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up || k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown) {
        // The grid moves first, then the totals follow the line left.
        QTimer::singleShot(0, this, guarded([this, alive = QPointer<Turetimhar>(this)] {
                               // The timer fires after the key has been handled, and by then the
                               // form may be gone or its datasets closed, so both are tested
                               // again.
                               if (alive && stokharu.Active() && stkfis.Active()) kurallar.toplamlariHesapla();
                           }));
    }
    return StokBelgeFormu::eventFilter(o, e);
}

} // namespace vx
