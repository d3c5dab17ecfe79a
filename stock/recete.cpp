/*
 * Keeps production recipes: a header in recm for the product and lines in rech for its components.
 * Codes are checked as they are typed, lines again as they are posted, and the whole recipe before
 * it is saved, when the header's values are copied into the lines. stokm and stokh only supply
 * names and descriptions for display. From a stored recipe the form can make a copy, open a work
 * order, or print it with costs that are computed afresh and not written to the lines.
 */
#include "stock/recete.h"

#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4belgeaktar.h"
#include "core/u4fiyat.h"
#include "core/u4kur.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/bellektablosu.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4listac.h"
#include "reporting/exceldokum.h"
#include "reporting/formyazdir.h"
#include "stock/emir.h"
#include "stock/uretimfis.h"

#include <QScopedValueRollback>

namespace vx {

namespace {

QString metin(const DataSet& d, const char* alan)
{
    return d.FieldByName(QLatin1String(alan)).asString();
}

// The day's last second: "up to and including" a date.
QDateTime gunSonu(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(23, 59, 59));
}

} // namespace

// Costs each line in the currency held in MALPCNS on the product's card. The result has one cost
// per line, in the order of satirlar, and their total. The walk moves the caller's dataset, so its
// position is bookmarked first and restored at the end.
ReceteMaliyeti receteMaliyetiHesapla(Database& db, const QString& urunKod, DataSet& satirlar, const QDateTime& tarih)
{
    ReceteMaliyeti m;
    m.dovKod = db.scalar(QStringLiteral("select MALPCNS from STOK where STOKKOD=:K"), {{QStringLiteral("K"), urunKod}})
                   .toString()
                   .trimmed();
    // "E" selects the average cost of each component; any other value takes the purchase price
    // from its card.
    const bool ortalama = u4ParamOku(QStringLiteral("URECIKMALIYET")) == QLatin1String("E");
    const DataSet::Bookmark b = satirlar.GetBookmark();
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
        const QString bilesen = metin(satirlar, "RSTOKKOD");
        Query q(db, QStringLiteral("select GIRFIYAT, GIRPCNS from STOK where STOKKOD=:K"));
        q.bind(QStringLiteral("K"), bilesen);
        q.exec();
        const bool kart = q.next();
        double birim = 0;
        // Without a card the average is asked for with an empty currency, while the purchase price
        // way leaves the unit cost at 0. The average is taken up to the end of the day, so the
        // time in tarih does not matter there.
        if (ortalama)
            birim = u4OrtalamaMaliyet(bilesen, QString(), QString(), kart ? m.dovKod : QString(), gunSonu(tarih), false);
        else if (kart)
            birim = u4DovizCevir(q.text(QStringLiteral("GIRPCNS")), m.dovKod, true, tarih,
                                 q.value(QStringLiteral("GIRFIYAT")).toDouble(), 0, 0, 0, 0);
        // A quantity of 2.5 at a unit cost of 4 adds 10. A cost of 0 is added to the list too,
        // because ReceteYazdir finds a line's cost by its row number.
        const double maliyet = satirlar.FieldByName(QStringLiteral("ADET")).asFloat() * birim;
        m.maliyetler << maliyet;
        m.toplam += maliyet;
    }
    satirlar.GotoBookmark(b);
    return m;
}

// One static instance serves both the form's constructor and declareRecete, so the two cannot
// differ.
const FormDeclaration& Tfrecete::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfrecete"),
                                   .table = QStringLiteral("RECM"),
                                   .module = QStringLiteral("M_DERI_ISLEM_RECETE"),
                                   .screen = QStringLiteral("0049"),
                                   .caption = QStringLiteral("Üretim Reçeteleri"),
                                   .returnField = QStringLiteral("RECETEKOD"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("0407")}};
    return d;
}

Tfrecete::Tfrecete(QWidget* parent)
    : Tfmastdet2(parent), recm(nullptr, QStringLiteral("RECM")), rech(nullptr, QStringLiteral("RECH")), stokm(nullptr),
      stokh(nullptr)
{
    takeDeclaration(declaration());
    useLiveMaster(recm);
    // The product's name read again with its code and with the record; the components' names
    // and descriptions beside the lines' codes.
    belge = {.aramalar = {{&stokm, QStringLiteral("select STOKKOD, CINSI, ACIKLAMA from STOK where STOKKOD=:STOKKOD")}},
             .adlar = {{"STOKADI", "Stok Adı", 150, "STOKKOD", &stokm, "STOKKOD", "CINSI", u'V', nullptr, true},
                       {"STOKADI2", "Stok Adı", 150, "RSTOKKOD", &stokh, "STOKKOD", "CINSI", u'V', nullptr, true, &rech},
                       {"STOKACIK", "Stok Açıklama", 150, "RSTOKKOD", &stokh, "STOKKOD", "ACIKLAMA", u'V', nullptr, true,
                        &rech}},
             .tablolar = {{&recm, "RECM"}, {&rech, "RECH"}},
             .sorgular = {{&stokh, QStringLiteral("select STOKKOD, CINSI, ACIKLAMA from STOK where 1=2"), false}},
             .baslikDegisimleri = {{{"STOKKOD"}, {}, AramaOkuma::Sonra}}};
    // The line hooks are set here, before MasterShow opens any data. AfterOpen and AfterPost both
    // reload stokh, since either can bring in a component whose name has not been read yet.
    declareDetail(rech);
    rech.OrderBy = QStringLiteral("RREFNO");
    rech.OnNewRecord = [this](DataSet&) { rechNewRecord(); };
    rech.BeforePost = [this](DataSet&) { rechBeforePost(); };
    rech.AfterOpen = [this](DataSet&) { satirStoklariOku(); };
    rech.AfterPost = [this](DataSet&) { satirStoklariOku(); };

    islemleriEkle(
        {{&Kopyasnolutur1, "Kopyasnolutur1", "Kopyasını Oluştur", QKeySequence(Qt::Key_F3),
          [this] { KopyasiniOlustur(); }},
         {&Recete1, "Recete1", "Reçete", QKeySequence(Qt::Key_F7), [this] { ReceteYazdir(false); },
          QStringLiteral("R_RECETE")},
         {&ReceteMaliyet1, "ReceteMaliyet1", "Reçete+Maliyet", QKeySequence(Qt::Key_F8), [this] { ReceteYazdir(true); },
          QStringLiteral("R_RECETE_M")},
         {&ExcelDokumu1, "ExcelDokumu1", "Excel Dökümü", QKeySequence(Qt::Key_F11), [this] { ExcelDokumuClick(); }},
         {&IsEmri1, "IsEmri1", "İş Emri", QKeySequence(), [this] { IsEmriClick(); }},
         {&ExcelFormDizayni1, "ExcelFormDizayni1", "Excel Form Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F11),
          [this] { ExcelFormDizayniClick(); }}});
}

// The datasets are closed and bound again, and the code checks attached, before the base class
// shows the master. The grid's buttons and the selection handler follow after it.
void Tfrecete::MasterShow()
{
    recm.Close();
    rech.Close();
    verileriBagla();
    baslikAramalariniKur();
    kayitDegisince([this] { baslikAramalariniYenile(); });
    recm.FieldByName(QStringLiteral("STOKKOD")).OnValidate = [this](Field& f) { urunDegisti(f); };
    rech.FieldByName(QStringLiteral("RSTOKKOD")).OnValidate = [this](Field& f) {
        koduDenetle(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), f.asString());
    };

    Tfmastdet2::MasterShow();
    setWindowTitle(declaration().caption);
    // A column that the grid does not have gives a negative index, and gets no button.
    for (const char* a : {"RSTOKKOD", "BIRIM"})
        if (DBGrid2->columnOf(QLatin1String(a)) >= 0)
            DBGrid2->setColumnButton(QLatin1String(a), [this, alan = QString::fromLatin1(a)] { DBGrid2EditButtonClick(alan); });
    // Reacts only to a move between columns of the same row. Going from RSTOKKOD to ADET on a row
    // reports that RSTOKKOD was left; going from one row to another reports nothing.
    connect(DBGrid2->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            guarded([this](const QModelIndex& cur, const QModelIndex& prev) {
                if (!cur.isValid() || !prev.isValid() || cur.column() == prev.column() || cur.row() != prev.row()) return;
                if (const Field* f = DBGrid2->model()->fieldOf(prev.column())) satirSutunundanCikildi(f->FieldName);
            }));
    baslikAramalariniYenile();
}

// The header's number RREFNOM is drawn when the record is started, not when it is saved.
void Tfrecete::dSetNewRecord()
{
    Tfmastdet2::dSetNewRecord();
    recm.FieldByName(QStringLiteral("RREFNOM"))
        .setValue(u4NumaraAlBag(QStringLiteral("RREFNOM"), QStringLiteral("RECM"), QStringLiteral("RREFNOM"), *Baglanti));
}

// Gives the line its own number and the header's values as they are now. If the header changes
// later, dSetBeforePost writes the new values into the lines.
void Tfrecete::rechNewRecord()
{
    rech.FieldByName(QStringLiteral("RREFNO"))
        .setValue(u4NumaraAlBag(QStringLiteral("RREFNO"), QStringLiteral("RECH"), QStringLiteral("RREFNO"), *Baglanti));
    for (const char* a : {"RECETEKOD", "STOKKOD", "AKTIF"})
        rech.FieldByName(QLatin1String(a)).setValue(recm.FieldByName(QLatin1String(a)).value());
}

// Runs while the new product code is being validated. The code must pass the card check, then the
// work order check, and only then is the unit replaced by the one on the product's card.
void Tfrecete::urunDegisti(Field& f)
{
    const QString kod = f.asString();
    koduDenetle(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), kod);
    // A recipe in use keeps the product of its work orders; the unit stays with a refused change.
    const QVariant emirUrun = Baglanti->scalar(
        QStringLiteral("select STOKKOD from EMIR where RECETEKOD=:R order by UREFNO"),
        {{QStringLiteral("R"), metin(recm, "RECETEKOD")}});
    // Only the work order with the lowest UREFNO is compared. If it holds product A, entering B is
    // refused, while entering A again passes.
    if (!emirUrun.isNull() && emirUrun.toString() != kod)
        reddet(QStringLiteral("Bu stok koduna ait İş Emri vardır. Değiştiremezsiniz."));
    recm.FieldByName(QStringLiteral("BIRIM"))
        .setValue(Baglanti->scalar(QStringLiteral("select BIRIM from STOK where STOKKOD=:K"), {{QStringLiteral("K"), kod}}));
}

void Tfrecete::sutunaGit(const QString& alan)
{
    const int c = DBGrid2->columnOf(alan);
    if (c < 0) return;
    // The line's own row, the new line's while one is added.
    QAbstractItemModel* m = DBGrid2->view()->model();
    // Limits the row to the last one the model has. With no model or no rows the result is -1 and
    // the current cell stays where it is.
    const int row = m ? std::min(DBGrid2->recordRow(), m->rowCount() - 1) : -1;
    if (row >= 0) DBGrid2->view()->setCurrentIndex(m->index(row, c));
}

// Checks component, quantity and unit in that order, and puts the cursor on the first one that
// fails. Only a line that passes gets its BCARPAN.
void Tfrecete::rechBeforePost()
{
    // Set while dSetBeforePost copies header values into the lines. Those posts must not be
    // checked again or move the cursor.
    if (m_icGuncelleme) return;
    const QString bilesen = metin(rech, "RSTOKKOD").trimmed();
    const QString birim = metin(rech, "BIRIM").trimmed();
    // Within this method the lambda hides the other reddet: it takes a field name, goes to that
    // column and aborts the post without a message of its own.
    const auto reddet = [this](const char* alan) {
        sutunaGit(QLatin1String(alan));
        Abort();
    };
    if (bilesen.isEmpty()) reddet("RSTOKKOD");
    if (rech.FieldByName(QStringLiteral("ADET")).asFloat() == 0) reddet("ADET");
    if (birim.isEmpty()) reddet("BIRIM");
    QString sonuc;
    // The unit must belong to the component. A result of "0" from this look-up in STOKBIRIM
    // refuses it.
    u4KodKontrol(QStringLiteral("STOKBIRIM"), QStringLiteral("BIRIM"), QStringLiteral("STOKKOD=:STOKKOD"),
                 metin(rech, "RSTOKKOD"), QString(), QStringLiteral("0"), metin(rech, "BIRIM"), sonuc);
    if (sonuc == QLatin1String("0")) reddet("BIRIM");
    // Worked out again at each checked post, so a changed unit or component does not keep the old
    // factor.
    rech.FieldByName(QStringLiteral("BCARPAN")).setValue(stokBirimCarpani(*Baglanti, metin(rech, "RSTOKKOD"), metin(rech, "BIRIM")));
    u4BosAlanKontrol(rech);
}

// Leaving the component's code or name takes the unit from its card, replacing one already
// entered, and tries to post the line. On a new line without a quantity that post is stopped by
// rechBeforePost, which moves the cursor to ADET.
void Tfrecete::satirSutunundanCikildi(const QString& alan)
{
    if (!rech.Active()) return;
    if (alan.compare(QLatin1String("RSTOKKOD"), Qt::CaseInsensitive) != 0
        && alan.compare(QLatin1String("STOKADI2"), Qt::CaseInsensitive) != 0)
        return;
    // Passing through a line that is not being edited must neither change its unit nor post it.
    if (!kayitDuzenleniyor(rech)) return;
    const QVariant birim = Baglanti->scalar(QStringLiteral("select BIRIM from STOK where STOKKOD=:K"),
                                            {{QStringLiteral("K"), metin(rech, "RSTOKKOD")}});
    rech.FieldByName(QStringLiteral("BIRIM")).setValue(birim.isNull() ? QString() : birim.toString());
    rech.Post();
}

// Opens the list that belongs to the column: the units of the line's component for BIRIM, the
// stock cards for the component's code. The choice goes into the line but is not posted here.
void Tfrecete::DBGrid2EditButtonClick(const QString& alan)
{
    if (!rech.Active()) return;
    const bool birim = alan.compare(QLatin1String("BIRIM"), Qt::CaseInsensitive) == 0;
    const QString bas = metin(rech, birim ? "BIRIM" : "RSTOKKOD");
    QString secilen;
    if (birim) {
        ListeAcIstegi i;
        i.Table = QStringLiteral("STOKBIRIM");
        // The parameter is named after the line's field, and rech is handed over as CallerDataSet
        // to go with it.
        i.Filter = QStringLiteral("STOKKOD=:RSTOKKOD");
        i.KeyField = QStringLiteral("BIRIM");
        i.CallerDataSet = &rech;
        i.StartText = bas;
        u4listAcBaglanti(i, *Baglanti, secilen);
    } else {
        u4listAc(QStringLiteral("STOK"), QString(), QString(), QStringLiteral("STOKKOD"), QString(), QString(), &rech, bas,
                 QString(), QString(), secilen);
    }
    // Nothing chosen, or the same value chosen again, must not put the line into edit state.
    if (secilen.isEmpty() || secilen == bas) return;
    if (rech.State() == DataSetState::Browse) rech.Edit();
    rech.FieldByName(birim ? QStringLiteral("BIRIM") : QStringLiteral("RSTOKKOD")).setValue(secilen);
}

// Reads the names and descriptions of all the lines' components with one query instead of one per
// line. It runs after every open and post of rech, so it first checks whether the codes have
// changed.
void Tfrecete::satirStoklariOku()
{
    QStringList kodlar;
    if (rech.Active()) {
        const Field& f = rech.FieldByName(QStringLiteral("RSTOKKOD"));
        // Reads the rows by index, so the current record of rech does not move while the hook
        // runs. Empty and repeated codes are left out.
        for (int r = 0, n = rech.rowsAtHand(); r < n; ++r) {
            const QString kod = rech.rowValue(r, f).toString();
            if (!kod.isEmpty() && !kodlar.contains(kod)) kodlar << kod;
        }
    }
    // A control character separates the codes, so that a comma or space inside a code cannot make
    // two different lists look the same.
    const QString anahtar = kodlar.join(QChar(0x1F));
    // This keeps the save cheap: dSetBeforePost posts every line, but the component codes stay the
    // same. The Active test lets the first call open stokh even when there are no codes.
    if (stokh.Active() && anahtar == m_okunanKodlar) return;
    m_okunanKodlar = anahtar;
    QStringList adlar;
    Params p;
    // Each code becomes a parameter and never part of the SQL text. Two codes give "STOKKOD in
    // (:S0,:S1)".
    for (int i = 0; i < kodlar.size(); ++i) {
        adlar << QStringLiteral(":S%1").arg(i);
        p.emplace_back(QStringLiteral("S%1").arg(i), kodlar[i]);
    }
    stokh.Close();
    // With no codes the condition 1=2 opens an empty result, since an empty "in ()" is not valid
    // SQL everywhere.
    stokh.SQL = QStringLiteral("select STOKKOD, CINSI, ACIKLAMA from STOK where ")
                + (adlar.isEmpty() ? QStringLiteral("1=2") : QStringLiteral("STOKKOD in (") + adlar.join(u',') + u')');
    stokh.Parameters = p;
    stokh.Open();
}

// Save steps 1 to 5: read-only and asking (a missing code offers a new card), before the
// save's transaction.
void Tfrecete::saveQuestions()
{
    Tfmastdet2::saveQuestions();
    const QString urun = metin(recm, "STOKKOD").trimmed();
    if (urun.isEmpty() || metin(recm, "BIRIM").trimmed().isEmpty()) reddet(QStringLiteral("Eksik bilgi girdiniz"));
    const QString aktif = metin(recm, "AKTIF").trimmed();
    if (aktif != QLatin1String("E") && aktif != QLatin1String("H"))
        reddet(QStringLiteral("Aktif alanına <E> veya <H> giriniz"));
    koduDenetle(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), metin(recm, "STOKKOD"));
    // A line is incomplete without a component or with a quantity of 0. The unit is not tested
    // here; rechBeforePost does that when the line is posted.
    const auto eksik = [this] {
        return metin(rech, "RSTOKKOD").trimmed().isEmpty() || rech.FieldByName(QStringLiteral("ADET")).asFloat() == 0;
    };
    const auto eksikVar = [] { reddet(QStringLiteral("Reçete hareket bilgilerinde eksik var")); };
    // A line still being typed is checked as it stands, then posted with its own rules.
    if (kayitDuzenleniyor(rech)) {
        // A new line that nobody has typed in is dropped without a complaint. It has to go before
        // the IsEmpty test below, so that a recipe holding only such a line counts as having none.
        if (rech.State() == DataSetState::Insert && !rech.Modified()) rech.Cancel();
        else {
            if (eksik()) eksikVar();
            rech.Post();
        }
    }
    if (rech.IsEmpty()) reddet(QStringLiteral("Hareket girilmemiş"));
    const DataSet::Bookmark b = rech.GetBookmark();
    // Goes through every line, including those stored earlier. The bookmark is restored only after
    // the loop, so a refusal leaves the cursor on the line at fault.
    for (rech.First(); !rech.Eof(); rech.Next()) {
        if (eksik()) eksikVar();
        koduDenetle(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), metin(rech, "RSTOKKOD"));
    }
    rech.GotoBookmark(b);
}

void Tfrecete::dSetBeforePost()
{
    Tfmastdet2::dSetBeforePost();
    // saveQuestions accepts the value with spaces around it, so it is trimmed here before it is
    // stored and copied into the lines.
    recm.FieldByName(QStringLiteral("AKTIF")).setValue(metin(recm, "AKTIF").trimmed());
    const DataSet::Bookmark b = rech.GetBookmark();
    // Taken before the walk, which moves the cursor. With 5 lines, positions 2 to 4 are restored,
    // while 1 and 5 both end on the first line.
    const int n = rech.RecordCount(), at = rech.RecNo();
    // The header's values written into its lines: no line rule runs again.
    const QScopedValueRollback<bool> birak(m_icGuncelleme, true);
    // Every line is rewritten, whether or not the header changed. The rollback object clears
    // m_icGuncelleme on leaving, even if a post throws.
    for (rech.First(); !rech.Eof(); rech.Next()) {
        rech.Edit();
        for (const char* a : {"STOKKOD", "ISLEM", "AKTIF", "RREFNOM", "RECETEKOD"})
            rech.FieldByName(QLatin1String(a)).setValue(recm.FieldByName(QLatin1String(a)).value());
        rech.Post();
    }
    // The grid stays where it was unless it stood on an end.
    if (n >= 2 && at > 1 && at < n) rech.GotoBookmark(b);
    else rech.First();
}

// Before the delete's transaction opens, so that the refusal holds no lock.
void Tfrecete::deleteQuestions()
{
    // One work order made from this recipe is enough to refuse the delete.
    Tfmastdet2::deleteQuestions();
    if (Baglanti->scalar(QStringLiteral("select count(*) from EMIR where RECETEKOD=:R"),
                         {{QStringLiteral("R"), metin(recm, "RECETEKOD")}})
            .toInt()
        > 0)
        reddet(QStringLiteral("Reçete iş emri olarak kullanılmış"));
}

// If the base class refuses to close, both datasets stay open and the form remains usable.
bool Tfrecete::FormClose()
{
    if (!Tfmastdet2::FormClose()) return false;
    rech.Close();
    recm.Close();
    return true;
}

// Needs an open recipe and the right to add documents, then the user's consent. The copy is made
// in the database from the recipe's number, and a new form is opened on it.
void Tfrecete::KopyasiniOlustur()
{
    if (!recm.Active() || recm.IsEmpty() || !u4BelgeEklemeYetkisi(ModulKodu)) return;
    // u4BelgeAktar receives only the number and not the datasets, so edits still in the form could
    // not reach the copy.
    if (!kaydedilmis()) return;
    if (u4Mesaj(QStringLiteral("Kopyasını oluşturmak istediğinize emin misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes)
        return;
    const double yeni = u4BelgeAktar(19, recm.FieldByName(QStringLiteral("RREFNOM")).asFloat());
    if (listTabVisible()) requeryList(false);
    // Only a positive number opens the copy. The 'f' format with no decimals matters in the
    // filter: by default 1234567 would be written as 1.23457e+06.
    if (yeni > 0)
        receteAc(false, false, QStringLiteral("RREFNOM=") + QString::number(yeni, 'f', 0), QString(), QStringLiteral("1"));
}

// Passes the product and recipe codes to the work order form, with the flag for a new record set.
void Tfrecete::IsEmriClick()
{
    if (!recm.Active() || recm.IsEmpty()) return;
    emirAc(false, true, metin(recm, "STOKKOD"), metin(recm, "RECETEKOD"), QString(), QString(), QString());
}

// The caller owns the opened dataset and must keep it while a raw pointer to it is in use, as the
// two Excel methods do with a local variable.
std::unique_ptr<QueryDataSet> Tfrecete::stokVerisi()
{
    auto s = std::make_unique<QueryDataSet>(Baglanti, QStringLiteral("select * from STOK where STOKKOD=:STOKKOD"));
    s->Parameters = {{QStringLiteral("STOKKOD"), metin(recm, "STOKKOD")}};
    s->Open();
    return s;
}

void Tfrecete::ExcelDokumuClick()
{
    if (!recm.Active() || recm.IsEmpty()) return;
    const auto stok = stokVerisi();
    PrintOwner owner{this, {{QStringLiteral("RECM"), &recm}, {QStringLiteral("STOK"), stok.get()}}};
    ExcelDokumAl(QStringLiteral("F_RECXLS"), QStringLiteral("01"), &rech, &recm, stok.get(), QStringLiteral("STOKKOD"),
                 metin(recm, "STOKKOD"), metin(recm, "RECETEKOD"), recm.FieldByName(QStringLiteral("RREFNOM")).asFloat(), 0,
                 &owner, QString());
}

// Unlike the export, this needs only an open dataset: a layout can be edited while there is no
// recipe.
void Tfrecete::ExcelFormDizayniClick()
{
    if (!recm.Active()) return;
    const auto stok = stokVerisi();
    rapharm_maslisAc(QStringLiteral("F_RECXLS"), QStringLiteral("F"), &rech, &recm, stok.get(), QStringLiteral("STOKKOD"),
                     metin(recm, "STOKKOD"), this, 0, QString(), QString(), 0, false);
}

// Copies the lines into a table in memory, so that the costs can stand beside them without
// touching rech. Both print commands come here and differ only in the two flags passed to the
// report.
void Tfrecete::ReceteYazdir(bool maliyetli)
{
    if (!recm.Active() || recm.IsEmpty()) return;
    // The lines with their names, descriptions and costs, in memory.
    DataSet rapor;
    // Only the data fields are taken over. The name and description are then added as plain
    // fields, so the report table needs no look-ups of its own.
    for (int i = 0; i < rech.fieldCount(); ++i) {
        const Field& f = rech.field(i);
        if (!f.isData()) continue;
        rapor.addField(f.FieldName, f.DataType, f.Size).DisplayLabel = f.DisplayLabel;
    }
    rapor.addField(QStringLiteral("MALIYET"), u'F');
    rapor.addField(QStringLiteral("STOKADI2"), u'V', 150);
    rapor.addField(QStringLiteral("STOKACIK"), u'V', 150);
    rapor.Open();
    const ReceteMaliyeti m = receteMaliyetiHesapla(*Baglanti, metin(recm, "STOKKOD"), rech, session().OturumTarihi);
    const DataSet::Bookmark b = rech.GetBookmark();
    int satir = 0;
    // satir counts in step with the walk in receteMaliyetiHesapla, which also starts at the first
    // line. Filtering or sorting rech between the two would put costs on the wrong lines.
    for (rech.First(); !rech.Eof(); rech.Next(), ++satir) {
        rapor.Append();
        for (int i = 0; i < rapor.fieldCount(); ++i) {
            Field& hedef = rapor.field(i);
            // Values are matched by field name, which also brings in STOKADI2 and STOKACIK.
            // MALIYET has its value set separately below.
            if (const Field* kaynak = rech.FindField(hedef.FieldName)) hedef.setValue(kaynak->value());
        }
        rapor.FieldByName(QStringLiteral("MALIYET")).setValue(m.maliyetler.value(satir));
        rapor.Post();
    }
    rech.GotoBookmark(b);
    rapor.First();

    const int ondalik = session().TutarOndalik;
    // Rounds to the session's number of decimals, halves away from zero. With 2 decimals 12.346
    // becomes 1234.6, then 1235, then 12.35.
    const auto yuvarla = [ondalik](double v) { return std::round(v * std::pow(10.0, ondalik)) / std::pow(10.0, ondalik); };
    const QDateTime bugun = session().OturumTarihi;
    // The rate is the value of one unit of currency i in the session's first currency on the
    // session date. An empty currency code gives 0 and asks for no conversion.
    const auto kur = [&](int i) {
        const QString dov = session().DovizKodlari[i];
        return dov.trimmed().isEmpty() ? 0.0 : u4DovizCevir(dov, session().DovizKodlari[0], true, bugun, 1, 0, 0, 0, 0);
    };
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Üretim Reçetesi");
    r.DizaynKodu = QStringLiteral("uretim_recete");
    // Both entries are plain pointers, and rapor is a local that ends with this method, so the
    // report must not keep them after the call.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &rapor}, {QStringLiteral("frxDBDataset2"), &recm}};
    r.Parametreler = {{QStringLiteral("FIRMAAD"), u4ServisAlanOku(QStringLiteral("FIRMAADI"))},
                      {QStringLiteral("MALIYETLI"), maliyetli},
                      {QStringLiteral("ACIKLAMALI"), !maliyetli},
                      {QStringLiteral("DOVKOD"), m.dovKod},
                      {QStringLiteral("KUR2"), yuvarla(kur(1))},
                      {QStringLiteral("KUR3"), yuvarla(kur(2))},
                      {QStringLiteral("TOPLAM"), yuvarla(m.toplam)}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

// The unnamed fourth argument has no effect; the others are passed to openForm as options.
Tfrecete* receteAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, const QString&, const QString& ListeGizle,
                   const Params& Parametreler)
{
    FormOptions o;
    o.sorgu = SorguModu;
    o.yeni = YeniKayit;
    o.filtre = SabitFiltre;
    o.parametreler = Parametreler;
    o.liste = ListeGizle;
    return openForm<Tfrecete>(o);
}

// Registers the form's declaration with a function that opens it, so it can be opened through the
// declaration without calling receteAc directly.
void declareRecete()
{
    declareForm(DeclaredForm{Tfrecete::declaration(), [](const FormOptions& o) -> QWidget* {
                                 return receteAc(o.sorgu, o.yeni, o.filtre, QString(), o.liste);
                             }});
}

} // namespace vx
