/*
 * Finds the contacts with a birthday, anniversary or similar day inside a day/month range and
 * hands them on to print, Excel, SMS or mail. The window turns its two edits into dates and its
 * ticked boxes into kinds, and the query builder makes one parameterised statement of them. Export
 * and the recipient builders then read the shared result set. SMS and mail first ask the grid
 * which columns it has, so the grid layout decides what can be sent.
 */
#include "crm/kartyetkili_ogun_list.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"
#include "framework/formseams.h"
#include "framework/guarded.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace vx {

namespace {

struct OzelGunAlani {
    const char* alan;
    const char* ilk; // the parameter of the range's first day; the second follows it
    const char* son;
};
// In the order of OzelGun.
const OzelGunAlani kAlanlar[] = {{"DOGTAR", "DOGTAR1", "DOGTAR2"},         {"EVLENMETAR", "ETAR1", "ETAR2"},
                                 {"ESDOGTAR", "ESDOGTAR1", "ESDOGTAR2"},   {"COCUKDOGTAR1", "CDOGTAR1", "CDOGTAR2"},
                                 {"COCUKDOGTAR2", "CDOGTAR3", "CDOGTAR4"}, {"COCUKDOGTAR3", "CDOGTAR5", "CDOGTAR6"}};

// A day of the year as one number that orders by month, then day: 25 March is 325.
int ayGun(const QDate& d)
{
    return d.month() * 100 + d.day();
}

// A column missing from the result gives an empty string, just as a blank cell does, so callers
// test for emptiness alone.
QString metin(const DataSet& d, int row, const QString& alan)
{
    const Field* f = d.FindField(alan);
    return f ? d.rowValue(row, *f).toString().trimmed() : QString();
}

} // namespace

// The years of both dates are dropped. Each kind adds one bracketed test with its own pair of
// parameters; a card without a date in that column fails the test, and a card matching several
// kinds still comes once.
StockReportSql ozelGunSorgusu(const Database& db, const QList<OzelGun>& Turler, const QDate& Tarih1, const QDate& Tarih2)
{
    const Dialect& d = db.dialect();
    // 1 March to 15 March gives 301 and 315, joined by AND. 20 December to 10 January gives 1220
    // and 110, joined by OR: 25 December (1225) passes the first half, 5 January (105) the second,
    // 1 June (601) neither.
    const int ilk = ayGun(Tarih1), son = ayGun(Tarih2);
    // Month and day are compared as one pair; past the year end the range is the days from
    // the first on and the days up to the last.
    const QString birlesim = ilk <= son ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    // The false 1=2 lets each kind be appended with a leading OR, and leaves the bracket false
    // when there is none.
    QString sql = QStringLiteral("SELECT * FROM KART A WHERE A.CKP=:CKP AND (1=2");
    Params p{{QStringLiteral("CKP"), QStringLiteral("Y")}};
    for (OzelGun t : Turler) {
        const OzelGunAlani& a = kAlanlar[int(t)];
        const QString kolon = QStringLiteral("A.") + QLatin1String(a.alan);
        const QString anahtar = QStringLiteral("(%1*100+%2)").arg(d.monthOf(kolon), d.dayOf(kolon));
        sql += QStringLiteral(" OR (%1>=:%2%3%1<=:%4)").arg(anahtar, QLatin1String(a.ilk), birlesim, QLatin1String(a.son));
        p.push_back({QLatin1String(a.ilk), ilk});
        p.push_back({QLatin1String(a.son), son});
    }
    // Without this bracket around the OR tests, cards whose CKP is not Y would come through.
    sql += u')';
    return {sql, p};
}

Alicilar smsAlicilari(const DataSet& d)
{
    Alicilar a;
    for (int r = 0; r < d.RecordCount(); ++r) {
        const QString tel = metin(d, r, QStringLiteral("CEPTEL"));
        // Skipped before anything is appended, so the three lists keep equal length and one index
        // means one recipient.
        if (tel.isEmpty()) continue;
        a.Kodlar << metin(d, r, QStringLiteral("KODU"));
        a.Adlar << metin(d, r, QStringLiteral("FIRMA"));
        a.Adresler << tel;
    }
    return a;
}

// A card with both addresses gives two entries with the same code. A blank address, or a column
// switched off by its flag, gives none.
Alicilar mailAlicilari(const DataSet& d, bool email, bool email2, bool adli)
{
    Alicilar a;
    for (int r = 0; r < d.RecordCount(); ++r)
        for (const auto& [alan, var] : {std::pair{"EMAIL", email}, std::pair{"EMAIL2", email2}}) {
            const QString adres = var ? metin(d, r, QLatin1String(alan)) : QString();
            if (adres.isEmpty()) continue;
            a.Kodlar << metin(d, r, QStringLiteral("KODU"));
            // With names off a blank is still appended, to keep Adlar in step with the other two
            // lists.
            a.Adlar << (adli ? metin(d, r, QStringLiteral("FIRMA")) : QString());
            a.Adresler << adres;
        }
    return a;
}

TfKartYetkili_Ogun_List::TfKartYetkili_Ogun_List(QWidget* parent)
    : CrmRaporListesi("fKartYetkili_Ogun_List", QStringLiteral("Kişi Özel Günler Listesi"), QString(), true,
                          QStringLiteral("Çıkış"), parent)
{
    dizaynSorguda = true;
    tbExcel2 = listeDugmesi("tbExcel", QStringLiteral("Excel'e Gönder"), QStyle::SP_DialogSaveButton);
    tbMail = listeDugmesi("tbMail", QStringLiteral("E-Posta"), QStyle::SP_DirLinkIcon);
    tbSms = listeDugmesi("tbSms", QStringLiteral("SMS Gönder"), QStyle::SP_MessageBoxInformation);
    connect(tbExcel2, &QToolButton::clicked, this, guarded([this] { tbExcel2Click(); }));
    connect(tbMail, &QToolButton::clicked, this, guarded([this] { tbMailClick(); }));
    connect(tbSms, &QToolButton::clicked, this, guarded([this] { tbSmsClick(); }));

    auto* tarihler = new QWidget(this);
    auto* tl = new QHBoxLayout(tarihler);
    tl->setContentsMargins(0, 0, 0, 0);
    for (QLineEdit** e : {&aDateEdit1, &aDateEdit2}) {
        *e = new QLineEdit(tarihler);
        (*e)->setInputMask(QStringLiteral("00/00"));
        (*e)->setMaximumWidth(70);
        tl->addWidget(*e);
    }
    aDateEdit1->setObjectName(QStringLiteral("aDateEdit1"));
    aDateEdit2->setObjectName(QStringLiteral("aDateEdit2"));
    tl->addStretch();
    panel->addRow(QStringLiteral("Tarih"), tarihler);

    auto* kutular = new QWidget(this);
    auto* kl = new QHBoxLayout(kutular);
    kl->setContentsMargins(0, 0, 0, 0);
    // The position gives the names CheckBox1 to CheckBox6 and is what tells the three child boxes
    // apart, since they share one caption.
    const std::pair<QCheckBox**, const char*> kutu[] = {
        {&chkDogum, "Doğum Günü"},        {&chkEvlilik, "Evlilik Yıldönümü"}, {&chkEsDogum, "Eş Doğum Tarihi"},
        {&chkCocuk1, "Çocuk Dğ.Tarihi"}, {&chkCocuk2, "Çocuk Dğ.Tarihi"},  {&chkCocuk3, "Çocuk Dğ.Tarihi"}};
    int n = 0;
    for (const auto& [k, baslik] : kutu) {
        *k = new QCheckBox(QString::fromUtf8(baslik), kutular);
        (*k)->setObjectName(QStringLiteral("CheckBox%1").arg(++n));
        kl->addWidget(*k);
    }
    kl->addStretch();
    sorguyaEkle(kutular);
    resize(980, 560);
}

QDate TfKartYetkili_Ogun_List::gunAy(const QLineEdit* edit) const
{
    const QDate bugun = session().OturumTarihi.date();
    const QStringList parca = edit->text().split(u'/');
    // The mask permits blanks and an empty edit still returns its slash, so the split gives two
    // blank parts. Only both blank count as empty; a day without a month goes on to the check
    // below and is refused.
    if (parca.size() == 2 && parca[0].trimmed().isEmpty() && parca[1].trimmed().isEmpty()) return bugun;
    bool g = false, a = false;
    const int gun = parca.value(0).trimmed().toInt(&g), ay = parca.size() == 2 ? parca[1].trimmed().toInt(&a) : 0;
    // 29 February is a day of every year's range: a leap year checks the pair.
    if (!g || !a || !QDate(2000, ay, gun).isValid()) {
        u4Uyari(QStringLiteral("\"%1\" geçerli bir tarih değil").arg(edit->text()));
        // The user has had the message by now; throwing keeps the caller from going on with a date
        // that does not exist.
        throw SilentAbort();
    }
    // In a common year 29/02 has no date, so the year 2000 stands in. The query reads month and
    // day alone and gets 229 either way.
    return QDate(bugun.year(), ay, gun).isValid() ? QDate(bugun.year(), ay, gun) : QDate(2000, ay, gun);
}

QList<OzelGun> TfKartYetkili_Ogun_List::turler() const
{
    QList<OzelGun> t;
    const std::pair<QCheckBox*, OzelGun> kutu[] = {{chkDogum, OzelGun::DogumGunu}, {chkEvlilik, OzelGun::Evlilik},
                                                   {chkEsDogum, OzelGun::EsDogum}, {chkCocuk1, OzelGun::Cocuk1},
                                                   {chkCocuk2, OzelGun::Cocuk2},  {chkCocuk3, OzelGun::Cocuk3}};
    for (const auto& [k, tur] : kutu)
        if (k->isChecked()) t << tur;
    return t;
}

// Starts with the month so far: on 17 May the edits read 01/05 and 17/05, in the day/month form
// that gunAy splits.
void TfKartYetkili_Ogun_List::mastershow()
{
    const QDate bugun = session().OturumTarihi.date();
    aDateEdit1->setText(QDate(bugun.year(), bugun.month(), 1).toString(QStringLiteral("dd/MM")));
    aDateEdit2->setText(bugun.toString(QStringLiteral("dd/MM")));
    chkDogum->setChecked(true);
    listeHazirla(QStringLiteral("L_KARTYETKILI2"));
}

// Called for the check alone: the dates are dropped, and an invalid edit warns and throws. SorguAc
// reads both edits again.
void TfKartYetkili_Ogun_List::listeOncesi()
{
    gunAy(aDateEdit1);
    gunAy(aDateEdit2);
}

void TfKartYetkili_Ogun_List::SorguAc()
{
    sonucuAc(ozelGunSorgusu(dbDeri().connection(), turler(), gunAy(aDateEdit1), gunAy(aDateEdit2)), QStringLiteral("KART"));
}

// Asks the grid, not the result set: the query selects every column of KART, yet a field without a
// grid column counts as absent.
bool TfKartYetkili_Ogun_List::gosterir(const char* alan) const
{
    return cxGrid1->columnOf(QLatin1String(alan)) >= 0;
}

void TfKartYetkili_Ogun_List::tbRapor1Click()
{
    // The working date as date-and-time text: its time only when it carries one.
    const QDateTime gun = session().OturumTarihi;
    const QString metin = gun.toString(gun.time() == QTime(0, 0) ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    formSeams().DBGridYazdir(cxGrid1, QStringLiteral("Kişi Özel Günler Listesi") + QStringLiteral("     ") + metin, QString());
}

void TfKartYetkili_Ogun_List::tbExcel2Click()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    formSeams().ExcelAktar(&sonuc, cxGrid1);
}

void TfKartYetkili_Ogun_List::tbSmsClick()
{
    if (!gosterir("KODU") || !gosterir("FIRMA") || !gosterir("CEPTEL")) {
        u4Uyari(QStringLiteral("Listede \"KODU\", \"FIRMA\" veya \"CEPTEL\" alanı olmadığı için bu işlem "
                               "gerçekleştirilemiyor"));
        return;
    }
    // Built from the whole result, so a row without a mobile number is listed but is not among the
    // recipients.
    const Alicilar a = smsAlicilari(sonuc);
    openDeclaredForm(QStringLiteral("Tfsendsms"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), a.Kodlar},
                             {QStringLiteral("Adlar"), a.Adlar},
                             {QStringLiteral("Numaralar"), a.Adresler},
                             {QStringLiteral("KartTip"), QStringLiteral("K")}}});
}

void TfKartYetkili_Ogun_List::tbMailClick()
{
    // One address column is enough, and only those in the grid are used. FIRMA is not required as
    // it is for SMS: without it the names go over blank.
    const bool email = gosterir("EMAIL"), email2 = gosterir("EMAIL2");
    if (!gosterir("KODU") || (!email && !email2)) {
        u4Uyari(QStringLiteral("Listede \"KODU\", \"EMAIL\" veya \"EMAIL2\" alanı olmadığı için bu işlem "
                               "gerçekleştirilemiyor"));
        return;
    }
    const Alicilar a = mailAlicilari(sonuc, email, email2, gosterir("FIRMA"));
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), a.Kodlar},
                             {QStringLiteral("Adlar"), a.Adlar},
                             {QStringLiteral("Adresler"), a.Adresler}}});
}

TfKartYetkili_Ogun_List* KartYetkili_Ogun_ListAc()
{
    // Created without a parent, and given its default range and layout before it is shown.
    auto* f = new TfKartYetkili_Ogun_List;
    f->mastershow();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
