#pragma once
// "İş Planı": the planned appointments of open service slips (kind "E") or open activities
// (kind "A") in a day view, one column per ticked staff member; a move or a stretch of an
// appointment is written straight back into its slip or activity.
#include "fieldteams/ekipgonder.h"
#include "framework/aktivitesahibi.h"
#include "framework/reportform.h"
#include "service/arzetki.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

class QAction;
class QMenu;
class QTableWidget;
class QTimer;
class QToolButton;

namespace vx {

class Scheduler;
struct SchedulerEvent;

class TfEkipTakipPlan : public ReportForm, public ArzKapanisSahibi, public GorusmeSahibi {
    Q_OBJECT
public:
    explicit TfEkipTakipPlan(QWidget* parent = nullptr);
    ~TfEkipTakipPlan() override;

    // Set once by the opener: "E" service slips, "A" activities.
    QString Tur;
    QString SERISPLAN;
    QPointer<QWidget> Cagiran;
    bool Yukleniyor = false;  // appointments are being created
    bool TopluIsaret = false; // every staff row is being ticked or unticked
    double SecilenNo = 0;     // the key of the appointment under the right mouse button

    struct PersSatiri {
        bool CHKBX = false;
        QString PKODU;
    };
    QList<PersSatiri> tmpPers;

    QTableWidget* cxGrid1;
    QToolButton *btnTumunuSec, *btnTumunuKaldir, *ToolButton1, *ToolButton7;
    Scheduler* cxScheduler1;
    QTimer* Timer1;
    QMenu *PopupMenu1, *PopupMenu2;
    QAction *Ac1, *YeniKayit1;

    // What the kind decides.
    const IsDagitimTablolari& tablolar() const { return m_tablolar; }
    QString chkbxGrubu() const;
    QString listeKodu() const;
    // The source columns whose technicians yield appointments, in their order.
    QStringList teknisyenAlanlari() const;
    // The state codes of the kind's three parameters that are set.
    QStringList durumKodlari() const;

    void mastershow();
    void Resources_add();
    void Resources_checkAll(bool Isaretle);
    void gecDoldur();
    void plan_refresh();
    void StorageSaveEvent(const SchedulerEvent& e);
    // The before-check of a move or a stretch.
    bool degisebilir(const SchedulerEvent& once, const SchedulerEvent& sonra);

    // The scheduler's right click: on an appointment (its key kept) or on empty time.
    QMenu* randevuMenusu(int eventId);
    void Ac1Click();
    void YeniKayit1Click();
    void ToolButton1Click();
    void ToolButton7Click();

    void arzKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonKayitAfis) override;
    void gorusmeKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonGorusNo, double GorusNo) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void StorageCreateEvent(double No, const QDateTime& Bas, const QDateTime& Bit, const QString& Baslik,
                            const QString& Mesaj, const QString& Alan, const QString& Teknisyen);
    void persListesi();
    void isaretDegisti(int row);
    bool kilitAl(double No);
    void kilitBirak();
    IsDagitimTablolari m_tablolar;
    QHash<QString, int> m_kolonlar; // technician code to its first column
    double m_kilitli = 0;           // the record locked between the before-check and the write
    bool m_kapandi = false;
};

// The planner of the kind for its caller (the dispatch board, the activity board, the
// quotation board or none).
TfEkipTakipPlan* EkipTakipPlanAc(QWidget* Sahip, const QString& Tur);

} // namespace vx
