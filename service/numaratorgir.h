#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

#include <QPointer>
#include <QSet>
#include <QString>

class QToolButton;

namespace vx {

class SubList;

// "Numaratör Bilgileri": a meter reading of one customer (NUMARATORM) with a line per
// system counted, a declared detail (read and keyed by the base) written back whole with
// it; the life-limited parts of the systems follow every save and delete.
class Tfnumaratorgir : public Tfmastdet2i {
    Q_OBJECT
public:
    explicit Tfnumaratorgir(QWidget* parent = nullptr);
    ~Tfnumaratorgir() override;
    static const FormDeclaration& declaration();

    TableDataSet numaratorm;
    TableDataSet numaratorh;
    QPointer<QWidget> CagiranForm;
    QString Kodu, SisNo;
    bool SatirYukleniyor = false; // silences the line events while lines are loaded or written

    void MasterShow() override;
    void Data2Temp();

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;    // the checks and warnings of the save, before its transaction
    void dSetBeforePost() override;   // the systems the stored lines count
    void writeDetail() override;      // the lines written
    void dSetAfterPost() override;    // the parts of the systems recomputed
    void deleteQuestions() override;  // the period of the reading
    void dSetBeforeDelete() override; // the lines deleted, the parts recomputed
    bool FormClose() override;

private:
    // The customer's systems the stored lines of the reading count.
    QSet<QString> kayitliSistemler();
    void omurluHesapla(const QString& kodu, const QSet<QString>& sistemler);
    QString m_eskiKodu;
    QSet<QString> m_eskiSistemler;
    const BellekSatirlari m_satirlar; // written whole by the save (see writeDetail)
};

// Query flag, new-record flag, fixed condition, caller, system number, customer code, list option.
Tfnumaratorgir* numaratorgirAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, QWidget* Cagiran,
                               const QString& SisNo, const QString& Kodu, const QString& ListeGizle);

// "Numaratör Listesi": the readings of one system of a customer, newest first; read again
// when a reading it opened closes.
class Tfnumaratorlist : public QWidget {
    Q_OBJECT
public:
    explicit Tfnumaratorlist(QWidget* parent = nullptr);
    ~Tfnumaratorlist() override;
    QString Kodu, SisNo;
    std::unique_ptr<SubList> liste;
    QToolButton *btnNumaratorGir, *btnRapor, *btnCikis;

    void MasterShow();
    void Numarator_Refresh();
    void btnNumaratorGirClick();
    void btnRaporClick();
    void DBGrid1DblClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

Tfnumaratorlist* numaratorlistAc(const QString& Kodu, const QString& SisNo, QWidget* Sahip = nullptr);

} // namespace vx
