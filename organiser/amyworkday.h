#pragma once
#include "core/dataset/dbdataset.h"
#include "core/seam.h"
#include "organiser/animsaticisahibi.h"
#include "organiser/gorevsahibi.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QListWidget;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx {

class DataGrid;
class Scheduler;
struct SchedulerEvent;

// "Günlük İş Takibi": the user's reminders, tasks, phone notes and the users' calendar in
// one window; it runs the reminder generator whenever it opens.
class Tfamyworkday : public QWidget, public WorkdayReminderOwner, public WorkdayTaskOwner {
    Q_OBJECT
public:
    explicit Tfamyworkday(QWidget* parent = nullptr);
    ~Tfamyworkday() override;

    // The reminder day ranges: the session date, the days before it, every day after it.
    enum GunAraligi { Bugun, BugunekKadar, Yarin };
    // The kinds of tree node; each shows its own pair of pages.
    enum Dugum { dUyari = 1, dGorev, dTakvim, dTelefon };

    // Sub-rights of M_MYWORKDAY, read once.
    bool KnoIzle = true, KnoUpd = true, Upd = true, Del = true, Ins = true;
    QString MailYontem;
    bool Yukleniyor = false; // the calendar is being filled
    QDate TakvimTarihi;

    struct NavSatiri {
        int id = 0, parent = 0;
        QString name;
        int imageindex = 0, selectedindex = 0;
        int tur = 0;       // Dugum
        int aralik = 0;    // GunAraligi, or the calendar view
        QString anahtar;   // the receiver of a task node
        int sayi = 0;      // the count in parentheses
    };
    QList<NavSatiri> Navigasyon;
    struct TakvimKullanicisi {
        bool CHKBX = false;
        QString PKODU; // a user code
    };
    QList<TakvimKullanicisi> TakvimKullanicilari;

    QToolButton *btnYenile, *btnCikis;
    QTreeWidget* tvNav;
    QStackedWidget *pcFiltre, *pcListe;
    QComboBox* cbListe; // "Aktif uyarıları listele" / "Tüm uyarıları listele"
    QListWidget *lbGruplar, *lbKullanicilar;
    DataGrid *gridUyari, *gridGorev, *gridTelefon;
    Scheduler* takvim;
    QMenu *pmUyari, *pmGorev, *pmTelefon, *pmTakvim;
    std::unique_ptr<QueryDataSet> qry; // the list of the page shown
    QTimer* tmTakvim;                  // the reload after a calendar write

    void mastershow();
    void agacYap(int secilecekTur = dUyari, const QString& anahtar = QString());
    void uyari_create();
    void uyari_refresh(GunAraligi aralik, bool popup);
    void uyari_refresh() override; // the range of the selected node, no pop-ups
    void uyari_refresh_m() override;
    void gorevYeniKayit_refresh(double RefNo) override;
    void gorev_refresh();
    void telefonnot_refresh();
    void takvimKolonlari();
    void takvimYukle();

    // The node selected, by its kind and range (or receiver).
    bool dugumSec(int tur, int aralik = 0, const QString& anahtar = QString());
    const NavSatiri* seciliDugum() const;

    // The reminder menu
    void uyariOkundu();
    void uyariDetay();
    void yeniUyari();
    void uyariRapor();
    void uyariYenile();
    // A double click: the record the current reminder points to.
    void uyariKaydiAc();
    // The task menu
    void gorevDetay();
    void yeniGorev();
    void gorevRapor();
    void gorevMail();
    void gorevDurumu(const QString& Kod);
    QList<QAction*> durumKomutlari;
    // The phone-note menu
    void telefonOkundu();
    void telefonDetay();
    void yeniTelefon();
    void telefonRapor();
    void telefonMail();
    // The calendar's "Gönder / Al"
    void gonderAl();
    // The synchronisation with the local store's calendar, with the progress bar on the
    // calendar page; nothing without MAILYONTEM "Outlook" and the store.
    void GnderAl1Click();
    QProgressBar* pbTakvim;

    // The calendar's before-checks and writes.
    bool takvimDegisebilir(const SchedulerEvent& once, const SchedulerEvent& sonra) const;
    bool takvimSilinebilir(const SchedulerEvent& e) const;
    void takvimYaz(const SchedulerEvent& e);
    void takvimSil(const SchedulerEvent& e);

    // Closing: the ticked calendar users kept, the window place kept.
    void FormClose();

    // Room beside the tree for the widest list's columns.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    GunAraligi m_aralik = Bugun;
    QString m_alici; // the task receiver shown
    bool m_kapandi = false;
    void listeAc(DataGrid* grid, const QString& tablo, const QString& sql, const Params& p);
    QVariant sonrakiSatir() const;
    void sonrakiSatiraDur(const QVariant& sonraki);
    void grupListesi();
    void takvimKullanicilari();
    void sayfaGoster(int tur);
};

// What a reminder says about the record it points to.
struct UyariHedefi {
    double REFNO = 0;
    QString GRUP, REFFTUR, KODU, SISNO, PKODU;
    double REFFNO = 0, EREFNO = 0, FISNO = 0, SKREFNO = 0;
};
// Opens that record's form (the reminder entry card where a needed reference is missing,
// nothing for the groups that point nowhere).
void uyariHedefiniAc(const UyariHedefi& h, QWidget* Sahip);

// The calendar synchronisation with the local mail store, installed by its unit: "Gönder /
// Al", and the session's log-off when the work centre closes.
struct WorkdaySeams {
    Seam<void(QWidget* Form)> takvimEsitle{"Tfamyworkday.gonderAl"};
    Seam<void(QWidget* Form)> oturumKapat{"Tfamyworkday.OutlookLogoff"};
};
WorkdaySeams& workdaySeams();

// Opens the work centre, or brings the open one forward; nothing without M_MYWORKDAY.
Tfamyworkday* amyworkdayAc();

// The start-up timer's routine and the form's place in the form registry (menu "3012").
void declareAmyworkday();

} // namespace vx
