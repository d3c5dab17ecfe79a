#pragma once
#include "core/seam.h"

#include <QList>
#include <QString>
#include <QWidget>

class QTableWidget;
class QToolButton;

namespace vx {

class Database;

// The code-list form of a code family (FALAN), not in new-record mode; built on the
// single-table form elsewhere. Its default does nothing.
Seam<void(const QString& Falan)>& ozelkodAcSeam();
void ozelkodAc(const QString& Falan);

// A row of YOKOD as the browser lists it.
struct OzelKodSatiri {
    QString grup, falan, aciklama;
};
// The groups (SIRA "00"), by caption.
QList<OzelKodSatiri> ozelKodGruplari(Database& db);
// The code lists of a group, by caption.
QList<OzelKodSatiri> ozelKodListeleri(Database& db, const QString& grup);

// "Özel Kod Grupları": groups, and the code lists of the group opened.
class Tfyokodm : public QWidget {
    Q_OBJECT
public:
    explicit Tfyokodm(QWidget* parent = nullptr);

    QTableWidget* DBGrid1;
    QToolButton* btnAc;
    QToolButton* btnCikis;
    QString Grup;       // the group opened; blank at group level
    QString GrupBaslik;
    QList<OzelKodSatiri> Satirlar;

    void FormShow();
    void GruplariListele();
    void btnAcClick();
    void btnCikisClick();
    bool GrupSeviyesi() const { return Grup.isEmpty(); }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void goster(const QString& title);
};

} // namespace vx
