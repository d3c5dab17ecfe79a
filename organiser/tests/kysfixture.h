/*
 * Builds the shared ground for the quality document tests: a test database holding the tables,
 * views and delivered rows they read, plus helpers that write documents and read their states
 * back. Steps go in through KysOnayKaydet and come out through kysDurumu or the history view, so a
 * test checks what was stored and not what a window shows. Construction ends with a snapshot of
 * the open windows; the search for opened windows and the clean-up both compare against it.
 */
#pragma once
#include "core/sistemtablolari.h"
#include "core/db/schema.h"
#include "core/tests/businessfixture.h"
#include "organiser/kysonay.h"
#include "organiser/registerforms.h"
#include "testing/testfirm.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace vx::testing {

// A firm with the quality documents, their approval rows and views, folders and
// distribution; user "7" with authority code "Y1". Windows opened by a test are freed after it.
class KysTest : public BusinessTest {
protected:
    KysTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "YVIEW", "PERS",
                        "KYSBELGE", "BELGEBLOB", "KAYITONAY", "KYSDIZIN", "KYSBELGED"})
    {
        for (const char* t : {"KYSBELGE", "KYSBELGED"})
            createTable(db(), revisionSchema(readTableSchema(*openSysdef(), QLatin1String(t))));
        // The view definitions must be in YVIEW before u4ViewlariOlustur runs; gecmis reads one of
        // these views.
        copyDeliveredRows(db(), "YVIEW", "VIEWADI IN ('KAYITONAYKYSSD','KAYITONAYKYSALL')");
        u4ViewlariOlustur(db());
        copyDeliveredRows(db(), "YITML", "XOBJ IN ('1418','1419','1420','1421')");
        copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_KYSBELGE','L_KYSBELGED')");
        insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "Y1"}});
        scope.user("7");
        registerOrganiserForms();
        for (QWidget* w : QApplication::topLevelWidgets()) m_before << w;
    }
    ~KysTest() override
    {
        // Deleting one window can destroy another in the list; its QPointer then turns null and
        // the loop skips it.
        QList<QPointer<QWidget>> yeni;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!m_before.contains(w)) yeni << w;
        for (const QPointer<QWidget>& w : yeni)
            if (w) delete w.data();
    }
    // A kind "H" document, with its steps written in order by user "7" (the first "DY").
    void belge(double refno, const QStringList& adimlar = {"DY"}, const QString& yetki = QString(),
               const char* dkd = "H")
    {
        // Refno 5 gives "P-5" and "Prosedur5.doc". An empty yetki leaves the document visible to
        // user "7", while "Y2" hides it from him.
        insert("KYSBELGE", {{"REFNO", refno},
                            {"DOKNO", QStringLiteral("P-%1").arg(refno)},
                            {"DOKADI", QStringLiteral("Prosedur%1.doc").arg(refno)},
                            {"DKD", dkd},
                            {"REVNO", "1"},
                            {"YETKIKODU", yetki}});
        // A later step needs an earlier row, so a list that isn't empty starts with "DY"; an empty
        // one leaves the document without a state.
        for (const QString& a : adimlar) KysOnayKaydet(db(), refno, a, a + QStringLiteral(" açıklama"));
    }
    QString durum(double refno) { return kysDurumu(db(), refno).OnayKod; }
    QStringList gecmis(double refno)
    {
        return rows(QStringLiteral("SELECT ONAYKOD FROM KAYITONAYKYSALL WHERE DOSYA='KYSBELGE' AND DOKREFNO=:N "
                                   "ORDER BY DOKO"),
                    {{"N", refno}});
    }
    void altYetkiYok(const char* yetki, const char* modul = "M_KALITE_DOKTAKIP")
    {
        // A right counts as granted until a row with "H" denies it, and denials add up until
        // YETKIH is emptied.
        insert("YETKIH", {{"KNO", "7"}, {"MODUL", modul}, {"YETKIKODU", yetki}, {"YETKI", "H"}});
    }
    template <class F> QList<F*> acilan() const
    {
        QList<F*> r;
        // Hidden windows are listed too, so a closed one still counts until it is deleted.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!m_before.contains(w))
                if (auto* f = qobject_cast<F*>(w)) r << f;
        return r;
    }

private:
    // Held only for comparison and never dereferenced, as these windows belong to others.
    QSet<QWidget*> m_before;
};

} // namespace vx::testing
