#pragma once
#include "crm/raporlistesi.h"

#include <QDate>
#include <QStringList>

class QCheckBox;
class QLineEdit;

namespace vx {

// The kinds of special day of a contact, in the order of the query screen's boxes.
enum class OzelGun { DogumGunu, Evlilik, EsDogum, Cocuk1, Cocuk2, Cocuk3 };

// The contacts (cards of kind "Y") one of whose ticked special days falls, by month and day,
// between the two dates' month and day; a range whose first day comes later in the year than
// its last runs across the year end. No kind ticked: no rows.
StockReportSql ozelGunSorgusu(const Database& db, const QList<OzelGun>& Turler, const QDate& Tarih1, const QDate& Tarih2);

// The recipients of a hand-over, in list order.
struct Alicilar {
    QStringList Kodlar, Adlar, Adresler;
};
// One SMS recipient per row with a mobile number: code, name, number.
Alicilar smsAlicilari(const DataSet& d);
// One mail recipient per address of a row, EMAIL then EMAIL2; the name only when `adli`.
Alicilar mailAlicilari(const DataSet& d, bool email, bool email2, bool adli);

// "Kişi Özel Günler Listesi": the contacts whose special days fall in a range, to print, to
// export, or to greet by SMS or mail.
class TfKartYetkili_Ogun_List : public CrmRaporListesi {
    Q_OBJECT
public:
    explicit TfKartYetkili_Ogun_List(QWidget* parent = nullptr);

    QLineEdit *aDateEdit1, *aDateEdit2; // day/month
    QCheckBox *chkDogum, *chkEvlilik, *chkEsDogum, *chkCocuk1, *chkCocuk2, *chkCocuk3;
    QToolButton *tbExcel2, *tbMail, *tbSms;

    // The day/month of an edit on the working date's year; an empty edit the working date.
    QDate gunAy(const QLineEdit* edit) const;
    QList<OzelGun> turler() const;
    void mastershow();
    void tbRapor1Click() override;
    void tbExcel2Click();
    void tbSmsClick();
    void tbMailClick();

protected:
    void listeOncesi() override;
    void SorguAc() override;

private:
    bool gosterir(const char* alan) const;
};

TfKartYetkili_Ogun_List* KartYetkili_Ogun_ListAc();

} // namespace vx
