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
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4listac.h"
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
#include <QMenu>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>

namespace vx {

namespace {

const QString kKaynakFarkli = QStringLiteral("!!! Kaynak farklı !!!");
const QString kKayitTamamlanamadi = QStringLiteral("Kayıt işlemi tamamlanamadı");

bool isOneOf(const QString& v, std::initializer_list<const char*> list)
{
    for (const char* s : list)
        if (v == QLatin1String(s)) return true;
    return false;
}

// The source table of each origin letter, as the integration writes it; cash vouchers ("K")
// come from elsewhere; an unknown letter has none.
QString kaynakTablosu(const QString& kaynak)
{
    if (kaynak == QLatin1String("K")) return QStringLiteral("KASAH");
    const EntegrasyonKaynagi* k = entegrasyonKaynagiHarf(kaynak);
    return k ? k->tablo : QString();
}

QString yerelDoviz()
{
    return session().DovizKodlari[0];
}

double sayi(const QVariant& v)
{
    bool ok = false;
    const double d = v.toString().replace(u',', u'.').toDouble(&ok);
    return ok ? d : 0;
}

} // namespace

bool MhFisSatirlari::numarasiz() const
{
    for (const auto& [name, value] : FilterParams)
        if (name.compare(QLatin1String("FISNO"), Qt::CaseInsensitive) == 0) return value.isNull();
    return false;
}

void MhFisSatirlari::doOpen()
{
    if (!numarasiz()) TableDataSet::doOpen();
}

void MhFisSatirlari::doRefresh()
{
    if (numarasiz()) setStore(std::make_unique<MemoryRows>());
    else TableDataSet::doRefresh();
}

const FormDeclaration& TfmhFisGririsi::declaration()
{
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
    takeDeclaration(declaration());
    // A printed voucher is read whole: one statement rather than a chunk and a count at a time.
    qmhfish.ChunkSize = 10000;
    useLiveMaster(mhfism);
    // Deleted by the voucher after its revision copy "D", which takes the lines with it.
    declareDetail(mhfish, DetailDeclaration{.table = mhfish.TableName,
                                            .link = dictionaryLink(mhfish.TableName),
                                            .deletedWithHeader = false});
    mhfish.OrderBy = QStringLiteral("SATIRNO");
    mhfish.AfterOpen = [this](DataSet&) { linesRead(); };
    mhfish.OnNewRecord = [this](DataSet&) { mhfishNewRecord(); };
    mhfish.AfterDelete = [this](DataSet&) { mhfishAfterDelete(); };
    dSourceh.OnDataChange = [this](DataSource&, const Field* f) {
        if (f && f->isData() && !Yukleniyor) edtcolumn_exit(f->FieldName, f->value());
    };
}

TfmhFisGririsi::~TfmhFisGririsi()
{
    dSourceh.setDataSet(nullptr);
}

void TfmhFisGririsi::MasterShow()
{
    Database& db = dbDeri().connection();
    mhfism.Connection = &db;
    if (mhfism.fieldCount() == 0) {
        u4AlanlariYapBag(mhfism.TableName, mhfism, db);
        for (const char* f : {"FISNO", "YEVMIYENO"}) mhfism.FieldByName(QLatin1String(f)).DisplayFormat = QStringLiteral("0");
    }
    mhfish.Connection = &db;
    if (mhfish.fieldCount() == 0) {
        u4AlanlariYapBag(mhfish.TableName, mhfish, db);
        hesapAdiAlaniEkle(mhfish, qmhhesapplanview);
    }
    Tfmastdet2i::MasterShow();
    // Voucher numbers are whole numbers; the screen gives every number edit the amount decimals.
    for (const char* f : {"FISNO", "YEVMIYENO"})
        if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(f)))) e->setDecimals(0);

    satirIzgarasiYap(*cxGrid1, QStringLiteral("L_MHFISH"), 200, db);
    Panel1 = GirisPaneli;
    if (Panel1 && !Gauge1) {
        Gauge1 = new QProgressBar(Panel1);
        Gauge1->setObjectName(QStringLiteral("Gauge1"));
        Gauge1->setTextVisible(true);
        Gauge1->hide();
    }
    cxGrid1->setColumnButton(QStringLiteral("HESAPKODU"), [this] { HESAPKODUButtonClick(); });
    cxGrid1->setColumnButton(QStringLiteral("DOVKOD"), [this] { DOVKODButtonClick(); });
    cxGrid1->setColumnButton(QStringLiteral("MASMERKOD"), [this] { MASMERKODButtonClick(); });

    const auto item = [this](QAction*& a, const char* name, const QString& text, const QKeySequence& key,
                             std::function<void()> click) {
        a = ppMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, guarded(std::move(click)));
    };
    item(FiBasm1, "FiBasm1", QStringLiteral("Fiş Basımı"), QKeySequence(Qt::Key_F4),
         [this] { FiBasm1Click(); });
    item(HesapEkstreF81, "HesapEkstreF81", QStringLiteral("Hesap Ekstre  "), QKeySequence(Qt::Key_F8),
         [this] { HesapEkstreF81Click(); });
    item(EntegreFiler1, "EntegreFiler1", QStringLiteral("İlgili Cari Fişler"), QKeySequence(Qt::Key_F9),
         [this] { EntegreFiler1Click(); });
    item(KopyasnOlutur1, "KopyasnOlutur1", QStringLiteral("Kopyasını Oluştur"), QKeySequence(Qt::Key_F3),
         [this] { KopyasnOlutur1Click(); });
    item(FaturaGirii1, "FaturaGirii1", QStringLiteral("Fatura Girişi"), {}, [this] { FaturaGirii1Click(); });
    item(AlFiiOlutur1, "AlFiiOlutur1", QStringLiteral("Açılış Fişi Oluştur"), {}, [this] { AlFiiOlutur1Click(); });
    item(Exceldenfiaktarm1, "Exceldenfiaktarm1", QStringLiteral("Excel'den Fiş Aktarımı"), {},
         [this] { Exceldenfiaktarm1Click(); });
    item(fisdizayn, "fisdizayn", QStringLiteral("Fiş Dizaynı"), QKeySequence(Qt::SHIFT | Qt::Key_F4),
         [this] { fisdizaynClick(); });
    AlFiiOlutur1->setVisible(false);
}

// --- lines in memory ------------------------------------------------------------------

void TfmhFisGririsi::Data2Temp()
{
    if (mhfish.State() == DataSetState::Edit || mhfish.State() == DataSetState::Insert) mhfish.Cancel();
    const bool fisVar = mhfism.Active() && !mhfism.IsEmpty();
    if (fisVar) qmhhesapplanview.Refresh();
    if (DeclaredDetail* d = declaredDetail()) d->refresh();
    if (fisVar) Toplamal();
}

void TfmhFisGririsi::linesRead()
{
    if (!mhfism.Active() || mhfism.IsEmpty()) return;
    if (!mhfism.FieldByName(QStringLiteral("FISTURU")).asString().isEmpty())
        FisTuru = mhfism.FieldByName(QStringLiteral("FISTURU")).asString();
    mhfish.First();
    // The totals only: the header follows its lines, and a header field written while they
    // are read would read them again.
    satirToplamlari();
}

void TfmhFisGririsi::Temp2Data()
{
    if (mhfish.State() == DataSetState::Edit || mhfish.State() == DataSetState::Insert) mhfish.Post();
    struct Satir {
        QVariantMap v;
    };
    std::vector<Satir> satirlar;
    for (int r = 0; r < mhfish.RecordCount(); ++r) {
        Satir s;
        for (int i = 0; i < mhfish.fieldCount(); ++i) {
            const Field& f = mhfish.field(i);
            if (f.isData()) s.v.insert(f.FieldName, mhfish.rowValue(r, i));
        }
        satirlar.push_back(std::move(s));
    }
    const QString sira = u4ParamOku(QStringLiteral("MUH_FISSIRA"));
    QStringList anahtar;
    if (sira == QStringLiteral("Hesap+Tutar+Açıklama"))
        anahtar = {"BA", "HESAPKODU", "BORCTL", "ALACAKTL", "ACIKLAMA"};
    else if (sira == QStringLiteral("Hesap+Açıklama+Tutar"))
        anahtar = {"BA", "HESAPKODU", "ACIKLAMA", "BORCTL", "ALACAKTL"};
    else if (sira == QLatin1String("Hesap Kodu"))
        anahtar = {"BA", "HESAPKODU"};
    if (!anahtar.isEmpty()) {
        std::stable_sort(satirlar.begin(), satirlar.end(), [&](const Satir& a, const Satir& b) {
            for (const QString& k : anahtar) {
                const QVariant x = a.v.value(k), y = b.v.value(k);
                const Field& f = mhfish.FieldByName(k);
                int c = 0;
                if (f.isNumeric()) c = sayi(x) < sayi(y) ? -1 : (sayi(x) > sayi(y) ? 1 : 0);
                else c = QString::compare(x.toString(), y.toString(), Qt::CaseInsensitive);
                if (c != 0) return c < 0;
            }
            return false;
        });
    }
    Database& db = *mhfism.Connection;
    const QVariant fisNo = mhfism.FieldByName(QStringLiteral("FISNO")).value();
    Query sil(db, QStringLiteral("delete from MHFISH where FISNO=:FISNO"));
    sil.bind(QStringLiteral("FISNO"), fisNo);
    sil.exec();
    if (satirlar.empty()) return;
    Query ekle(db);
    u4InsertSQLYap(QStringLiteral("MHFISH"), ekle);
    // Fresh line numbers, one block from the counter, rising with SATIRNO; each line goes in
    // with the header's number, date and type and its side, in one statement.
    const double ilkRef = drawNumbers(QStringLiteral("MHFISHREFNO"), QStringLiteral("MHFISH"), QStringLiteral("REFNO"),
                                      int(satirlar.size()), db);
    const QVariant tarih = mhfism.FieldByName(QStringLiteral("TARIH")).value();
    const QVariant tur = mhfism.FieldByName(QStringLiteral("FISTURU")).value();
    int n = 0;
    for (Satir& s : satirlar) {
        s.v[QStringLiteral("REFNO")] = ilkRef + n;
        s.v[QStringLiteral("SATIRNO")] = ++n;
        s.v[QStringLiteral("FISNO")] = fisNo;
        s.v[QStringLiteral("TARIH")] = tarih;
        s.v[QStringLiteral("FISTURU")] = tur;
        s.v[QStringLiteral("BA")] = sayi(s.v.value(QStringLiteral("BORC"))) > 0 ? 0 : 1;
        for (auto it = s.v.cbegin(); it != s.v.cend(); ++it) ekle.bind(it.key(), it.value());
        ekle.exec();
    }
}

void TfmhFisGririsi::satirToplamlari()
{
    double borc = 0, alacak = 0;
    const int bi = mhfish.FieldByName(QStringLiteral("BORCTL")).index();
    const int ai = mhfish.FieldByName(QStringLiteral("ALACAKTL")).index();
    for (int r = 0; r < mhfish.RecordCount(); ++r) {
        borc += sayi(mhfish.rowValue(r, bi));
        alacak += sayi(mhfish.rowValue(r, ai));
    }
    const int ond = session().TutarOndalik;
    BorcToplam = u4Yuvarla(ond, borc);
    AlacakToplam = u4Yuvarla(ond, alacak);
}

void TfmhFisGririsi::Toplamal()
{
    satirToplamlari();
    const int ond = session().TutarOndalik;
    const DataSetState st = mhfism.State();
    if (st != DataSetState::Edit && st != DataSetState::Insert) return;
    const double d = u4Yuvarla(ond, BorcToplam - AlacakToplam);
    mhfism.FieldByName(QStringLiteral("TBORCTL")).setValue(BorcToplam);
    mhfism.FieldByName(QStringLiteral("TALACAKTL")).setValue(AlacakToplam);
    mhfism.FieldByName(QStringLiteral("TBORCTLBAKIYE")).setValue(d > 0 ? d : 0.0);
    mhfism.FieldByName(QStringLiteral("TALACAKTLBAKIYE")).setValue(d > 0 ? 0.0 : d);
}

void TfmhFisGririsi::TabSheet1Show()
{
    Tfmastdet2i::TabSheet1Show();
    if (mhfism.State() != DataSetState::Insert) Data2Temp();
}

// --- new voucher ----------------------------------------------------------------------

void TfmhFisGririsi::btnyeniClick()
{
    m_secilenTur = mhFisTuruSecimiAc(this);
    if (m_secilenTur.isEmpty()) return; // no type: no voucher
    Tfmastdet2i::btnyeniClick();
    m_secilenTur.clear();
}

void TfmhFisGririsi::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    QString tur = m_secilenTur;
    if (tur.isEmpty()) tur = mhFisTuruSecimiAc(this);
    if (tur.isEmpty()) Abort();
    FisTuru = tur;
    YeniFis = true;
    const auto set = [this](const char* f, const QVariant& v) { mhfism.FieldByName(QLatin1String(f)).setValue(v); };
    set("FISNO", u4NumaraAl(QStringLiteral("MHFISMFISNO"), QStringLiteral("MHFISM"), QStringLiteral("FISNO")));
    set("FISTURU", tur);
    set("DOVKOD", yerelDoviz());
    set("EVRAKNO", u4MaskeliEvrakNo(QString(), QStringLiteral("MHFISM"), QStringLiteral("EVRAKNO")));
    // The lines have followed the new number.
    qmhhesapplanview.Refresh();
    Toplamal();
    mhfish.Append();
    if (isOneOf(tur, {"52", "53"})) {
        Yukleniyor = true;
        mhfish.FieldByName(QStringLiteral("HESAPKODU")).setValue(u4ParamOku(QStringLiteral("MUH_KASAKODU")));
        Yukleniyor = false;
    }
    if (tur == QLatin1String("69")) generateClosingLines();
    if (AlFiiOlutur1) AlFiiOlutur1->setVisible(tur == QLatin1String("51"));
    if (Exceldenfiaktarm1) Exceldenfiaktarm1->setVisible(!isOneOf(tur, {"52", "53"}));
}

void TfmhFisGririsi::mhfishNewRecord()
{
    if (Yukleniyor) return;
    const auto set = [this](const char* f, const QVariant& v) { mhfish.FieldByName(QLatin1String(f)).setValue(v); };
    Yukleniyor = true;
    if (m_refsLeft > 0) {
        --m_refsLeft;
        set("REFNO", m_nextRef++);
    } else {
        set("REFNO", u4NumaraAl(QStringLiteral("MHFISHREFNO"), QStringLiteral("MHFISH"), QStringLiteral("REFNO")));
    }
    set("FISTURU", mhfism.FieldByName(QStringLiteral("FISTURU")).value());
    set("TARIH", session().OturumTarihi);
    set("HESAPKODU", QString());
    set("DOVKOD", yerelDoviz());
    set("DOVKUR", 1);
    for (const char* f : {"BORC", "ALACAK", "BORCTL", "ALACAKTL", "BA", "SATIRNO", "MIKTAR"}) set(f, 0);
    Yukleniyor = false;
}

void TfmhFisGririsi::mhfishAfterDelete()
{
    Toplamal();
}

// --- line rules -----------------------------------------------------------------------

bool TfmhFisGririsi::kasaHesabi(const QString& kod)
{
    const QString kasa = u4ParamOku(QStringLiteral("MUH_KASAKODU"));
    return !kasa.isEmpty() && kod.left(3) == kasa.left(3);
}

void TfmhFisGririsi::edtcolumn_exit(const QString& FieldName, const QVariant& Value)
{
    if (Yukleniyor) return;
    Yukleniyor = true;
    struct Geri {
        bool& f;
        ~Geri() { f = false; }
    } geri{Yukleniyor};
    const auto fld = [this](const char* f) -> Field& { return mhfish.FieldByName(QLatin1String(f)); };
    const QString deger = Value.toString();
    const double v = sayi(Value);
    const bool ilkSatir = satirSirasi() <= 1;
    const bool tahsil = FisTuru == QLatin1String("52"), tediye = FisTuru == QLatin1String("53");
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
        Query q(*mhfism.Connection, QStringLiteral("select ALT from MHMASRAFVIEW where MASMERKOD=:K"));
        q.bind(QStringLiteral("K"), deger);
        q.exec();
        if (!q.next() || q.value(0).toString().trimmed().isEmpty()) {
            u4Uyari(QStringLiteral("Lütfen alt hesap seçiniz"));
            return temizle("MASMERKOD");
        }
        return;
    }
    double kur = sayi(fld("DOVKUR").value());
    if (ad == QLatin1String("DOVKOD")) {
        if (deger.isEmpty()) return;
        if (!codeInTable(QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"), deger)) return;
        if (!yerel) return;
        fld("DOVKUR").setValue(1);
        kur = 1;
    } else if (ad == QLatin1String("DOVKUR")) {
        if (yerel) fld("DOVKUR").setValue(1);
        else if (sayi(fld("BORC").value()) > 0) {
            fld("BORCTL").setValue(sayi(fld("BORC").value()) * v);
            fld("ALACAK").setValue(0);
            fld("ALACAKTL").setValue(0);
        } else {
            fld("ALACAKTL").setValue(sayi(fld("ALACAK").value()) * v);
            fld("BORC").setValue(0);
            fld("BORCTL").setValue(0);
        }
    } else if (ad == QLatin1String("BORC")) {
        if (tediye && kasaHesabi(fld("HESAPKODU").asString())) {
            u4Uyari(QStringLiteral("Lütfen değer girmeyiniz"));
            fld("BORC").setValue(0);
            return;
        }
        fld("ALACAK").setValue(0);
        fld("ALACAKTL").setValue(0);
        if (kur > 0) fld("BORCTL").setValue(kur * v);
    } else if (ad == QLatin1String("ALACAK")) {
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
        if (kur > 0) fld("BORC").setValue(v / kur);
    } else if (ad == QLatin1String("ALACAKTL")) {
        fld("BORCTL").setValue(0);
        fld("BORC").setValue(0);
        if (kur > 0) fld("ALACAK").setValue(v / kur);
    } else {
        return;
    }
    if (mhfish.State() == DataSetState::Edit || mhfish.State() == DataSetState::Insert) mhfish.Post();
    Toplamal();
}

// --- lookups --------------------------------------------------------------------------

int TfmhFisGririsi::satirSirasi() const
{
    // A line being added goes after the others.
    if (mhfish.State() == DataSetState::Insert) return mhfish.RecordCount() + 1;
    return mhfish.RecNo();
}

QString TfmhFisGririsi::hesapListeModu() const
{
    if (!isOneOf(FisTuru, {"52", "53"})) return QStringLiteral("2");
    return satirSirasi() <= 1 ? QStringLiteral("0") : QStringLiteral("1");
}

void TfmhFisGririsi::lineLookup(const QString& field, const QString& table, const QString& mode)
{
    if (!cxGrid1->model()->Editable) return;
    QString sonuc;
    u4listAc(table, QString(), QString(), field, field, QString(), &mhfish, mhfish.FieldByName(field).asString(), mode,
             QString(), sonuc);
    if (sonuc.isEmpty()) return;
    if (mhfish.State() == DataSetState::Browse) mhfish.Edit();
    mhfish.FieldByName(field).setValue(sonuc);
}

QString TfmhFisGririsi::cmb_HESAPKODUCustomDlg()
{
    return hesapListeModu();
}

void TfmhFisGririsi::HESAPKODUButtonClick()
{
    lineLookup(QStringLiteral("HESAPKODU"), QStringLiteral("MHHESAPPLAN"), hesapListeModu());
}

void TfmhFisGririsi::cmb_DOVKODCustomDlg()
{
    lineLookup(QStringLiteral("DOVKOD"), QStringLiteral("DOVIZ"), QString());
}

void TfmhFisGririsi::DOVKODButtonClick()
{
    cmb_DOVKODCustomDlg();
}

void TfmhFisGririsi::cmb_MASMERKODCustomDlg()
{
    lineLookup(QStringLiteral("MASMERKOD"), QStringLiteral("MHMASRAF"), QString());
}

void TfmhFisGririsi::MASMERKODButtonClick()
{
    cmb_MASMERKODCustomDlg();
}

void TfmhFisGririsi::reserveLineNumbers(int count)
{
    m_refsLeft = 0;
    if (count < 1) return;
    m_nextRef = drawNumbers(QStringLiteral("MHFISHREFNO"), QStringLiteral("MHFISH"), QStringLiteral("REFNO"), count,
                            *mhfism.Connection);
    m_refsLeft = count;
}

bool TfmhFisGririsi::untouchedFirstLine() const
{
    if (mhfish.State() != DataSetState::Insert || mhfish.RecordCount() > 0) return false;
    if (!mhfish.FieldByName(QStringLiteral("HESAPKODU")).asString().trimmed().isEmpty()) return false;
    for (const char* f : {"BORC", "ALACAK", "BORCTL", "ALACAKTL"})
        if (sayi(mhfish.FieldByName(QLatin1String(f)).value()) != 0) return false;
    return true;
}

void TfmhFisGririsi::mhfishekle(const QString& HesapKodu, double Borc, double Alacak)
{
    mhfish.Append();
    const QScopedValueRollback<bool> sessiz(Yukleniyor, true);
    const auto set = [this](const char* f, const QVariant& v) { mhfish.FieldByName(QLatin1String(f)).setValue(v); };
    set("HESAPKODU", HesapKodu);
    if (Borc != 0) {
        set("BORC", Borc);
        set("BORCTL", Borc);
    }
    if (Alacak != 0) {
        set("ALACAK", Alacak);
        set("ALACAKTL", Alacak);
    }
    mhfish.Post();
}

// --- save -----------------------------------------------------------------------------

bool TfmhFisGririsi::evrakNoMevcut()
{
    // Whatever the type; a blank number and the placeholders never clash.
    const QString evrak = mhfism.FieldByName(QStringLiteral("EVRAKNO")).asString();
    if (evrak.trimmed().isEmpty() || evrak.left(10) == QLatin1String("XXXXXXXXXX")) return false;
    Query q(*mhfism.Connection,
            QStringLiteral("select count(*) as CNT from MHFISM where EVRAKNO=:EVRAKNO and FISNO<>:FISNO"));
    q.bind(QStringLiteral("EVRAKNO"), evrak);
    q.bind(QStringLiteral("FISNO"), mhfism.FieldByName(QStringLiteral("FISNO")).value());
    q.exec();
    return q.next() && q.value(0).toInt() > 0;
}

void TfmhFisGririsi::kayitReddi(const QString& text)
{
    if (!text.isEmpty()) u4Uyari(text);
    u4Uyari(kKayitTamamlanamadi);
    Abort();
}

bool TfmhFisGririsi::kaynakSor()
{
    if (mhfism.FieldByName(QStringLiteral("KAYNAK")).asString() == QLatin1String("M")) return true;
    u4Mesaj(kKaynakFarkli, QStringLiteral("Uyarı"), 2);
    return u4Mesaj(kKaynakFarkli + QStringLiteral("\r\n\r\nDevam edecek misiniz?"), QStringLiteral("Dikkat"), 1) == mrYes;
}

void TfmhFisGririsi::saveQuestions()
{
    Tfmastdet2i::saveQuestions();
    if (mhfish.State() == DataSetState::Edit || mhfish.State() == DataSetState::Insert) mhfish.Post();
    if (!kaynakSor()) kayitReddi(QString());
    if (!u4DonemKontrol(mhfism.FieldByName(QStringLiteral("TARIH")).asDateTime())) kayitReddi(QString());
    if (mhfish.IsEmpty()) kayitReddi(QStringLiteral("Hareket girilmemiş"));
    if (evrakNoMevcut()) kayitReddi(QStringLiteral("Evrak no mevcut"));
    const auto fld = [this](const char* f) -> Field& { return mhfish.FieldByName(QLatin1String(f)); };
    // A code that passed its checks passes them again on a later line: asked once a save.
    QSet<QString> hesapGecti, dovizGecti, masrafGecti;
    for (int r = 1; r <= mhfish.RecordCount(); ++r) {
        mhfish.setRecNo(r);
        const QString hesap = fld("HESAPKODU").asString();
        const bool hesapSorulacak = !hesap.isEmpty() && !hesapGecti.contains(hesap);
        if (hesapSorulacak && !codeInTable(QStringLiteral("MHHESAPPLAN"), QStringLiteral("HESAPKODU"), hesap))
            kayitReddi(QString());
        const QString doviz = fld("DOVKOD").asString();
        if (!doviz.isEmpty() && !dovizGecti.contains(doviz)) {
            if (!codeInTable(QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"), doviz)) kayitReddi(QString());
            dovizGecti.insert(doviz);
        }
        const double borc = sayi(fld("BORC").value()), alacak = sayi(fld("ALACAK").value());
        if ((borc != 0) == (alacak != 0)) kayitReddi(QStringLiteral("Borç veya Alacak rakamı giriniz"));
        if (sayi(fld("BORCTL").value()) != 0 && sayi(fld("ALACAKTL").value()) != 0)
            kayitReddi(QStringLiteral("Dövizli Borç veya Alacak rakamı giriniz"));
        if (!(sayi(fld("DOVKUR").value()) > 0)) kayitReddi(QStringLiteral("Döviz kurunu 0 veya daha küçük girmeyiniz"));
        if (hesapSorulacak) {
            if (!u4HesapKodKontrol(hesap, true)) kayitReddi(QString());
            hesapGecti.insert(hesap);
        }
        const QString masraf = fld("MASMERKOD").asString();
        if (!masraf.isEmpty() && !masrafGecti.contains(masraf)) {
            if (!codeInTable(QStringLiteral("MHMASRAF"), QStringLiteral("MASMERKOD"), masraf)) kayitReddi(QString());
            masrafGecti.insert(masraf);
        }
    }
    Toplamal();
    const int ond = session().TutarOndalik;
    if (u4Yuvarla(ond, BorcToplam) != u4Yuvarla(ond, AlacakToplam)) {
        const QString fark = QStringLiteral("Borç Alacak toplamı eşit değil");
        if (FisTuru == QLatin1String("54") || mhfism.FieldByName(QStringLiteral("FISTURU")).asString() == QLatin1String("54"))
            kayitReddi(fark);
        if (u4Mesaj(fark + QStringLiteral(". Devam edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes)
            kayitReddi(QString());
    }
}

void TfmhFisGririsi::dSetBeforePost()
{
    Tfmastdet2i::dSetBeforePost();
    mhfismBeforePost();
}

void TfmhFisGririsi::mhfismBeforePost()
{
    Database& db = *mhfism.Connection;
    // Voucher writes take the counter's row first, so the number check below sees every
    // voucher committed before this one.
    Query kilit(db, QStringLiteral("UPDATE NOLAR SET FLAGNO=FLAGNO WHERE FLAG=:FLAG"));
    kilit.bind(QStringLiteral("FLAG"), QStringLiteral("MHFISMFISNO"));
    kilit.exec();
    if (evrakNoMevcut()) throw SaveRefused(QStringLiteral("Evrak no mevcut"));
    const QString kosul = QStringLiteral("FISNO=") + mhfism.FieldByName(QStringLiteral("FISNO")).asString();
    u4LogKaydetBag(QStringLiteral("MHFISM"), kosul, QString(), QStringLiteral("U"), 0, false, db);
}

void TfmhFisGririsi::writeDetail()
{
    // Not the lines' own changes: every save sorts the lines by MUH_FISSIRA and numbers them
    // afresh (SATIRNO in order, a new REFNO block), so the voucher's lines are rewritten as a whole.
    Temp2Data();
    detailWrittenOnCommit();
}

void TfmhFisGririsi::dSetAfterPost()
{
    Tfmastdet2i::dSetAfterPost();
    mhfismAfterPost();
}

void TfmhFisGririsi::mhfismAfterPost()
{
    if (!YeniFis) return;
    const QString kosul = QStringLiteral("FISNO=") + mhfism.FieldByName(QStringLiteral("FISNO")).asString();
    u4LogKaydetBag(QStringLiteral("MHFISM"), kosul, QString(), QStringLiteral("I"), 0, false, *mhfism.Connection);
    mhfism.Connection->afterCommit([this] { YeniFis = false; });
}

void TfmhFisGririsi::dSetBeforeEdit()
{
    Tfmastdet2i::dSetBeforeEdit();
    YeniFis = false;
}

void TfmhFisGririsi::dSetAfterCancel()
{
    Tfmastdet2i::dSetAfterCancel();
    Data2Temp();
}

// --- delete ---------------------------------------------------------------------------

void TfmhFisGririsi::deleteQuestions()
{
    Tfmastdet2i::deleteQuestions();
    if (!kaynakSor()) Abort();
    if (!u4DonemKontrol(mhfism.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
}

void TfmhFisGririsi::mhfisno_bosalt()
{
    const double fisNo = mhfism.FieldByName(QStringLiteral("FISNO")).asFloat();
    const QString tablo = kaynakTablosu(mhfism.FieldByName(QStringLiteral("KAYNAK")).asString());
    if (tablo.isEmpty() || fisNo <= 0) return;
    Query q(*mhfism.Connection, QStringLiteral("update ") + tablo + QStringLiteral(" set MHFISNO=0 where MHFISNO=:MHFISNO"));
    q.bind(QStringLiteral("MHFISNO"), fisNo);
    q.exec();
}

void TfmhFisGririsi::dSetBeforeDelete()
{
    Tfmastdet2i::dSetBeforeDelete();
    mhfismBeforeDelete();
}

void TfmhFisGririsi::mhfismBeforeDelete()
{
    Database& db = *mhfism.Connection;
    const QString kosul = QStringLiteral("FISNO=") + mhfism.FieldByName(QStringLiteral("FISNO")).asString();
    u4LogKaydetBag(QStringLiteral("MHFISM"), kosul, QString(), QStringLiteral("D"), 0, false, db);
    if (mhfism.FieldByName(QStringLiteral("KAYNAK")).asString() != QLatin1String("M")) mhfisno_bosalt();
    declaredDetail()->deleteLines();
}

void TfmhFisGririsi::dSetAfterDelete()
{
    Tfmastdet2i::dSetAfterDelete();
    Data2Temp();
}

// --- menu entries built by later units ------------------------------------------------

void TfmhFisGririsi::HesapEkstreF81Click()
{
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
    if (!isOneOf(FisTuru, {"52", "53", "54"})) return;
    // The lines go into the voucher being edited; a saved one is taken into edit first.
    if (!editing() && !mhfism.IsEmpty()) btneditClick();
    if (!editing()) return;
    mhFaturaGirisAc(*this, FisTuru);
}

void TfmhFisGririsi::AlFiiOlutur1Click()
{
    if (mhfism.State() != DataSetState::Insert) return;
    mhacilisfisolusturmaAc(*this, mhfism.FieldByName(QStringLiteral("FISNO")).asFloat());
}

void TfmhFisGririsi::dropUntouchedFirstLine()
{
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
    fisBasimVerisiAc(qmhhesapplanview, qmhfism, qmhfish, mhfism.FieldByName(QStringLiteral("FISNO")).value());
}

void TfmhFisGririsi::FiBasm1Click()
{
    if (editing()) return u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
    if (mhfism.IsEmpty()) return;
    SorguAc();
    const PrintOwner owner = printOwnerOf(this, {&mhfism, &qmhfish});
    FormYazdir(QStringLiteral("F_MHFISM"), QString(), &qmhfish, &mhfism, nullptr, QString(), QString(), &owner, QString(), 0);
}

void TfmhFisGririsi::fisdizaynClick()
{
    if (editing()) return u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
    if (!mhfism.IsEmpty()) SorguAc();
    rapharm_maslisAc(QStringLiteral("F_MHFISM"), QStringLiteral("F"), &qmhfish, &mhfism, nullptr, QString(), QString(), this,
                     0, QString(), QString(), 0, false);
}

void TfmhFisGririsi::KopyasnOlutur1Click()
{
    if (editing()) return u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
    if (mhfism.IsEmpty() || !u4BelgeEklemeYetkisi(ModulKodu)) return;
    if (u4Mesaj(QStringLiteral("Fiş kopyasını oluşturmak istediğinize emin misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes)
        return;
    const double yeni = u4BelgeAktar(23, mhfism.FieldByName(QStringLiteral("FISNO")).asFloat());
    u4Uyari(QStringLiteral("İşlem tamamlanmıştır"));
    if (listTabVisible()) requeryList(false);
    if (yeni > 0)
        mhFisGirisiAc(false, false, QStringLiteral("FISNO=") + QString::number(qint64(yeni)), QStringLiteral("1"), this);
}

void TfmhFisGririsi::Exceldenfiaktarm1Click()
{
    if (!editing() && mhfism.IsEmpty()) return;
    QString dosya;
    if (!exceldosyasecAc(fisAktarimAciklamasi(), dosya, this)) return;
    if (!editing()) btneditClick();
    if (!editing()) return;
    QStringList log;
    mhfish.DisableControls();
    {
        // Whatever happens to the rows: the log written, the user told where, the totals and the grid.
        struct Son {
            TfmhFisGririsi& f;
            QStringList& log;
            ~Son()
            {
                f.m_refsLeft = 0;
                f.mhfish.EnableControls();
                const bool yazildi = fisAktarimLogYaz(log);
                u4Uyari(yazildi ? QStringLiteral("Aktarım ayrıntıları muhasebefisaktar.txt log dosyasına yazıldı:\r\n")
                                      + fisAktarimLogDosyasi()
                                : QStringLiteral("Aktarım log dosyası yazılamadı:\r\n") + fisAktarimLogDosyasi());
                f.Toplamal();
                // A new voucher's untouched first line stays as it was, not posted empty.
                if (!f.untouchedFirstLine()) f.mhfish.First();
            }
        } son{*this, log};
        QList<WorkbookSheet> sayfalar;
        try {
            sayfalar = readWorkbook(dosya);
        } catch (const WorkbookError&) {
            log << QStringLiteral("Excel dosyası okunamadı: ") + dosya;
            return;
        }
        if (sayfalar.isEmpty()) return;
        if (untouchedFirstLine()) mhfish.Cancel();
        const WorkbookSheet& sayfa = sayfalar.first();
        // Two lines at most per row.
        reserveLineNumbers(2 * std::max(0, sayfa.lastRow() - 1));
        fisSatirlariniAktar(*mhfism.Connection, sayfa, fisAktarimYontemi(),
                            [this](const QString& kod, double borc, double alacak) { mhfishekle(kod, borc, alacak); }, log);
    }
}

void TfmhFisGririsi::generateClosingLines()
{
    Database& db = *mhfism.Connection;
    if (kapanisFisiVar(db)) return;
    struct Son {
        TfmhFisGririsi& f;
        ~Son()
        {
            f.m_refsLeft = 0;
            f.mhfish.EnableControls();
            if (f.Gauge1) f.Gauge1->hide();
        }
    } son{*this};
    mhfish.DisableControls();
    try {
        const std::vector<KapanisSatiri> satirlar = kapanisSatirlari(db, session().TutarOndalik);
        if (Gauge1) {
            if (QWidget* tarih = u4EkranKontrolBul(GirisPaneli, QStringLiteral("TARIH")))
                Gauge1->setGeometry(tarih->geometry().right() + 8, tarih->geometry().top(), 200, tarih->height());
            Gauge1->setRange(0, int(satirlar.size()));
            Gauge1->setValue(0);
            Gauge1->show();
            Gauge1->raise();
        }
        if (untouchedFirstLine()) mhfish.Cancel();
        reserveLineNumbers(int(satirlar.size()));
        int n = 0;
        for (const KapanisSatiri& s : satirlar) {
            mhfishekle(s.HesapKodu, s.Borc, s.Alacak);
            if (Gauge1) Gauge1->setValue(++n);
        }
        Toplamal();
    } catch (const std::exception&) {
        if (Gauge1) Gauge1->hide();
        Toplamal();
        u4Uyari(QStringLiteral("Kapanış fişi oluşturulamadı"));
        return;
    }
    if (Gauge1) Gauge1->hide();
    u4Uyari(QStringLiteral("Kapanış fişi oluşturuldu, kontrol edip kaydediniz"));
}

#define VX_LEDGER_SEAM(fn, sig, name)                                                                                  \
    Seam<sig>& fn()                                                                                                    \
    {                                                                                                                  \
        static Seam<sig> seam(name);                                                                                   \
        return seam;                                                                                                   \
    }
VX_LEDGER_SEAM(mhMuavinDefteriSorguAcSeam, void(const QString&, QWidget*), "mhMuavinDefteri_SorguAc")
VX_LEDGER_SEAM(mhEntegreFislerAcSeam, void(const QString&, double, QWidget*), "mhEntegreFislerAc")
#undef VX_LEDGER_SEAM

} // namespace vx
