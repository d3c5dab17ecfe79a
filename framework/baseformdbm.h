#pragma once
#include "framework/closequery.h"
#include "framework/dictionaryrules.h"
#include "framework/basefrm.h"
#include "framework/listpage.h"

#include "core/dataset/dataset.h"
#include "core/dataset/datasource.h"
#include "core/db/database.h"
#include "core/deleteguard.h"
#include "core/recordcycle.h"
#include "core/u4liste.h"

#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QAction;
class QKeySequence;
class QMenu;
class QTabWidget;
class QFrame;
class QGridLayout;
class QToolButton;

class QKeyEvent;

namespace vx {

class Database;
class DataGrid;
class TableDataSet;
struct FormDeclaration;

// The single-table form: a list page of the table's rows and an entry page that edits
// one record in memory, saved by the record cycle. A descendant sets DosyaAdi, ModulKodu
// and EkranKodu in its MasterShow and calls the base (a declared form takes them from its
// declaration when it is made); its own checks go in the hooks, each of which calls the
// base version.
class TfBaseFormDBM : public TfBaseFormDB, public CloseQuery {
    Q_OBJECT
public:
    explicit TfBaseFormDBM(QWidget* parent = nullptr);
    ~TfBaseFormDBM() override;

    // Set by the descendant or the opener before MasterShow
    QString DosyaAdi;
    QString EkranKodu;
    QString ListeKodu; // the list's layout; "L_" + DosyaAdi when blank
    QString ModulKodu;
    QString SabitFiltre;
    Params SabitParametreler; // values the fixed condition names (":NAME"), bound
    bool YeniKayitModu = false;
    bool SorguModu = false;
    QString SorguFiltre;
    QString SorguTop;
    QString ListeSQL;
    QString ListeGizle;
    Database* Baglanti = nullptr;
    // Run before the delete's question: a movement table that uses the record refuses it.
    QList<DeleteGuard> deleteGuards;
    // Shown when the database refuses the record's own row after every check of the save passed
    // (then the save rolls back and reports as always); empty: nothing of its own.
    QString BaslikYazimHatasi;

    // Set by MasterShow
    QString TemelSQL;
    QString ListeAlanlari;
    QStringList AnahtarAlanlar;
    QString EklemeAlanlari;
    QString ZorunluAlanlar;
    QWidget* GirisPaneli = nullptr;
    bool EnterYut = false;
    bool Yukleniyor = false;

    // Components
    QFrame* ToolBar1;
    QToolButton *btnyeni, *btniptal, *btnedit, *btnpost, *btncancel, *btnCikis;
    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    DataGrid* DBGrid1;
    QWidget* pn_ara;
    QComboBox *indfields, *indfields2;
    QLineEdit* edt_ara;
    QWidget* pn_lst;
    QToolButton *SpeedButton1, *sbExcelExport, *sbSorgu, *sbListDiz;
    QLabel* lblKayitSay;
    QWidget* pnlArzGirisZemin;
    QTabWidget* PageGiris;
    QWidget* TabGiris1;
    QToolButton* btnDropDown;
    QMenu* ppMenu;
    // The list query (set up by MasterShow), the record and its data source.
    DataSet* qry = nullptr;
    DataSet dSet;
    DataSource dSource;

    // The record the entry page edits: dSet, or a live table of a card or document form.
    DataSet& master() const { return *m_master; }
    // The master table was open before MasterShow (live tables only): it stays open.
    bool MasterAcikti = false;

    RecordCycle& cycle() { return *m_cycle; }
    // The outcome of the last btnpostClick.
    RecordCycle::Result lastSave() const { return m_lastSave; }

    virtual void MasterShow();
    // The form's identity from its declaration, stated there once: its object name, table,
    // module and screen code (as an opener sets them) and its caption as the window's title.
    void takeDeclaration(const FormDeclaration& declaration);
    bool SayfaDegistir(QWidget* Page, bool Force);
    void ListeSQLHazirla();
    virtual void KayitOku();
    virtual void KayitYaz();

    // Toolbar
    virtual void btnyeniClick();
    virtual void btniptalClick();
    virtual void btneditClick();
    virtual void btnpostClick();
    virtual void btncancelClick();
    virtual void btnCikisClick();

    // List page
    virtual void DBGrid1DblClick();
    virtual void indfieldsSelect();
    virtual void edt_araChange();
    virtual void SpeedButton1Click();
    virtual void sbExcelExportClick();
    virtual void sbSorguClick();
    virtual void sbListDizClick();
    virtual void qryAfterOpen();
    void indexkey_al();
    void kayara(const QString& Text);

    // Pages and menu
    virtual bool PageControl1Changing();
    virtual void TabSheet1Show();
    virtual void TabSheet2Show();
    virtual void PageGirisChange();
    virtual void btnDropDownClick();
    virtual void mKayitGecmisiClick();
    virtual void mEkranDizayniClick();

    // The entry page's "İşlemler" button in the top right corner of the entry panel, right of
    // the designed fields beside it, for a menu the form fills after MasterShow.
    void placeOperationsButton();

protected:
    // Record hooks
    virtual void dSetBeforeEdit();
    virtual void dSetBeforePost();
    virtual void dSetAfterPost();
    virtual void dSetAfterCancel();
    virtual void dSetBeforeDelete();
    virtual void dSetAfterDelete();
    virtual void dSetNewRecord();
    virtual void dSourceStateChange();
    // Questions of the save asked before its transaction (a revision note ...).
    virtual void saveQuestions() {}
    // Checks and questions of the delete asked after its question, before its transaction.
    virtual void deleteQuestions() {}
    // Called by MasterShow once AnahtarAlanlar holds the table's keys, before the record cycle is made.
    virtual void AnahtarAlanlariAyarla() {}
    // Called by MasterShow once the table's fields are made, before the screen binds its edits:
    // the form's own calculated fields go here.
    virtual void EkAlanlariYap() {}
    // Closing: the unsaved-changes question; false keeps the form open.
    virtual bool FormClose();
    // The question alone, asked by an exit before anything closes.
    bool FormCloseQuery() override;
    // The entry page holds changes not saved yet (the record, a document's lines).
    virtual bool unsavedChanges();

    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // Makes a live table the record: the controls edit its current row, it writes itself,
    // no lock and no revision copy are taken. Called from a descendant's constructor.
    void useLiveMaster(DataSet& table);
    bool liveMaster() const { return m_master != &dSet; }
    // Between the end of the before-post and the record's row written.
    void baslikYazimiBasladi();
    void baslikYazildi() { *m_baslikBekliyor = false; }
    // What the descendant changes in the record cycle (texts, writers) before it is built.
    virtual void adjustPolicy(RecordCyclePolicy&) {}
    bool editing() const;

    bool listTabVisible() const;
    QString listeDizaynKodu() const;
    bool onEntryPage() const;
    // Shows a page without the leave check and runs its show handler.
    void showPage(QWidget* page);
    // Re-reads the list and returns to the row it was on.
    void requeryList(bool stepBack);
    // Asks about unsaved changes on the entry page: false when the user stays.
    bool askToLeaveEntry();
    void focusFirstControl(QWidget* page);
    // Adds an empty page to the entry pages, named for lookups, and returns it.
    QWidget* addEntryPage(const char* name, const char* caption);
    // Adds the tool bar's "İşlemler" button with its pop-up menu, named for lookups.
    QMenu* addOperationsMenu(const char* menuName, QToolButton*& button);
    // Adds an entry to an operations menu: its shortcut works anywhere on the form, the handler
    // (none for an entry another unit wires) runs guarded.
    QAction* addOperation(QMenu* menu, const char* caption, const QKeySequence& key, std::function<void()> handler);
    // Reads a live table's record by its key; a row gone since the list was read is
    // refused, and the list is read again.
    void readLiveRecord(TableDataSet& table, const QVariantList& keyValues);

private:
    // The operations menu's own entries of the base ("Kayıt Geçmişi", "Ekran Dizaynı"); the
    // form's entries stay beside them.
    QList<QAction*> m_tabanIslemleri;
    void buildComponents();
    void buildListPage(); // the list page, in listpage.cpp
    void openList();
    void pageChanged(int index);
    void bindRecordEvents(DataSet& d);
    void arrangeListBar();

    DataSet* m_master = &dSet;
    // The names the dictionary shows beside the record's codes.
    ShownLookups m_shown;
    std::unique_ptr<RecordCycle> m_cycle;
    std::unique_ptr<DataSet> m_list;
    GridDef m_shape;
    QGridLayout* m_listBar = nullptr;
    QString m_sortField;
    bool m_sorguListesi = false; // the list shows "Yeniden Sorgula"'s result, not TemelSQL's
    QWidget* m_currentPage = nullptr;
    bool m_switching = false;
    bool m_closing = false;
    RecordCycle::Result m_lastSave = RecordCycle::Result::Done;
    // The key a live table was opened on by MasterShow, while MasterShow shows its entry page.
    QVariantList m_readAtShow;
    // Shared with the rollback hook, which can run after the form is gone.
    std::shared_ptr<bool> m_baslikBekliyor = std::make_shared<bool>(false);
};

} // namespace vx
