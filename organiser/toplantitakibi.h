#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"
#include "organiser/gorevsahibi.h"

#include <QStringList>

#include <memory>

class QAction;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class LinkedTasks;

// Rows of a meeting's table (participants, agenda) held in memory while the meeting shows,
// changed only while it is edited and written back as a whole at its save.
class MeetingRows {
public:
    MeetingRows(QWidget* page, const char* gridName, const QString& table, const QString& counter);
    ~MeetingRows();
    MeetingRows(const MeetingRows&) = delete;
    MeetingRows& operator=(const MeetingRows&) = delete;

    const QString table, counter;
    DataGrid* grid;
    QToolButton *btnEkle, *btnSil;
    DataSet data;
    double refnom = 0; // the meeting the rows belong to

    // Fields from the dictionary of the stored table.
    void prepare(Database& db);
    // The stored rows of the meeting, first row current; none for 0.
    void load(Database& db, double meeting);
    // A new row with its number from the counter and the meeting's number.
    void append();
    void removeCurrent();
    // The stored rows of the meeting go, then each memory row is inserted with these columns
    // (REFNO and REFNOM first), inside the caller's transaction.
    void write(Database& db, double meeting, const QStringList& columns);
    bool loading() const { return m_loading; }

private:
    bool m_loading = false;
};

// "Toplantı Takibi": a meeting (TOPLANTIM) with its participants, agenda and results, the
// tasks decided, its printed minutes and a message to the participants.
class Tftoplantitakibi : public TfBaseFormDBM, public MeetingTaskOwner {
    Q_OBJECT
public:
    explicit Tftoplantitakibi(QWidget* parent = nullptr);
    ~Tftoplantitakibi() override;
    static const FormDeclaration& declaration();

    QTabWidget* PageControl2;
    QWidget *tsGundem, *tsKatilimci, *tsGorevler;
    std::unique_ptr<MeetingRows> katilimcilar; // DBGrid2, TOPLANTIK
    std::unique_ptr<MeetingRows> gundem;       // DBGrid3, TOPLANTIG
    std::unique_ptr<LinkedTasks> gorevler;     // DBGrid4
    QAction *ToplantiTutanagi1, *MesajGonder1;

    void MasterShow() override;
    void TabSheet1Show() override;

    void katilimcirefresh();
    void toplantisonucurefresh();
    void yapilmasigerekenlerrefresh() override;
    void katilimcikayit();
    void toplantisonucukayit();

    void btnKatilimciEkleClick();
    void btnKatilimciSilClick();
    void btnGundemEkleClick();
    void btnGundemSilClick();
    void btnGorevEkleClick();
    void btnGorevSilClick();
    void DBGrid4DblClick();
    // The "..." of a participant's code: the typed code checked, then the personnel list.
    void DBGrid2PKODUButtonClick();
    void ToplantiTutanagi1Click(); // "Toplantı Tutanağı"
    void MesajGonder1Click();      // "Mesaj Gönder"

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetAfterCancel() override;
    void dSetBeforeDelete() override;
    void dSourceStateChange() override;

private:
    void buildPages();
    void buildMenu();
    void listsRefresh();
    void gridsFollowState();
    bool meetingEditing() const;
    double refno() const;

    QueryDataSet m_pers, m_firma;
    DataSet m_kayit; // the record as printed
    bool m_ready = false;
};

// The message to a meeting's participants: its text and the participants' user codes in
// their order (empty for a person without one).
struct ToplantiMesaji {
    QString metin;
    QStringList alicilar;
};
ToplantiMesaji toplantiMesaji(Database& db, const DataSet& toplanti, const DataSet& katilimcilar);

// Opens the meetings: the query screen first when asked (cancelled: none), the fixed
// condition joined with the user's authority filter.
Tftoplantitakibi* toplantitakibiAc(const FormOptions& options = {});

void declareToplantitakibi();

} // namespace vx
