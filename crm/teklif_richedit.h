#pragma once
#include "core/dataset/datalink.h"
#include "core/dataset/datasource.h"
#include "core/formoptions.h"
#include "framework/basefrm.h"

class QToolButton;

namespace vx {

class BilgiGirisBar;
class DBRichEdit;

// The long text of one field of another form's current record, in a larger editor. The
// editor works on the caller's dataset: "Kaydet" posts it, "Vazgeç" leaves it in edit with
// the text as typed, for the caller's own save or cancel.
class Tfteklif_RichEdit : public TfBaseForm {
    Q_OBJECT
public:
    explicit Tfteklif_RichEdit(QWidget* parent = nullptr);
    ~Tfteklif_RichEdit() override;

    DataSet* Veri = nullptr;
    QString AlanAdi;
    bool MemoModu = false;

    BilgiGirisBar* ToolBar1;
    QToolButton *tbBelgeAc, *tbSil, *tbKaydet, *tbVazgec;
    DBRichEdit* DBRichEdit1;
    DataSource DataSource1;

    void mastershow();
    void tbBelgeAcClick();
    void tbSilClick();
    void tbKaydetClick();
    void tbVazgecClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Hears the caller's dataset only to know that it still exists.
    class Watch : public DataLink {
    public:
        void dataEvent(DataSet&, const DataChange&) override {}
        bool alive(const DataSet* d) const { return d && linkedTo(d); }
    };
    // False once the caller's dataset has gone with its form: the editor lets it go too.
    bool callerAlive();
    Watch m_watch;
};

// The last file loaded into an editor, for the program's lifetime.
QString teklif_RichEditSonDosya();

// The editor on the field `ek` "AlanAdi" of the caller's dataset "Veri" (datasetOption), in
// memo mode with "MemoModu"; it returns at once, the editor stays open beside the caller.
// Without the dataset nothing opens.
Tfteklif_RichEdit* teklif_RichEditAc(const FormOptions& Options);

} // namespace vx
