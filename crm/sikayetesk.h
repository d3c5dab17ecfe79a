#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

#include <QPointer>

class QAction;
class QMenu;
class QToolButton;

namespace vx {

// "Ticket Eskalasyon": one step of a complaint's escalation chain (SIKAYETESK, key ESKNO):
// who hands the ticket to whom, in which state, within how many hours. Its save copies the
// latest state into the complaint and opens the escalation mail.
class Tfsikayetesk : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfsikayetesk(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    // Set by sikayeteskAc before MasterShow
    QPointer<QWidget> CagiranForm; // the complaint form
    QString CariKod;
    double SkRefNo = 0;

    QueryDataSet kart, eskyapan, eskedilen;
    QToolButton* sbIslemler;
    QMenu* ppEsk;
    QAction *MailGonder1, *CariKart1;

    void MasterShow() override;
    void MailGonder1Click();
    void CariKart1Click();
    QString text(const char* field) const;

protected:
    void EkAlanlariYap() override;
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetBeforeDelete() override;
    bool FormClose() override;

private:
    void lookupsRefresh();
    bool m_ready = false;
};

// Opens the escalation form: a fixed condition hides the list; `owner` is the complaint
// form, `ek` "CariKod" and "SkRefNo" the complaint's account and REFNO.
Tfsikayetesk* sikayeteskAc(const FormOptions& options = {});

} // namespace vx
