/*
 * Builds and reads rows of three controls that let the user state a free condition.
 * serbestKosullar lays the rows out and fills the caller's structs, doldur then loads the choices,
 * and kosul reads the current state. The structs only point at the controls; the parent widget
 * owns them, so a struct must not be used after its form is gone.
 */
#include "fieldteams/serbestkosul.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace vx {

FreeCondition SerbestKosul::kosul() const
{
    return {alan->currentText(), isaret->currentText(), deger->text()};
}

// Can be called again, as both lists are cleared first; a typed value stays.
void SerbestKosul::doldur(Database& db, const QString& tablo, const QString& varsayilan)
{
    alan->clear();
    alan->addItems(FreeConditionBuilder(db, tablo).fields());
    // findText gives -1 for a field the table lacks, and the first field is then chosen.
    alan->setCurrentIndex(qMax(0, alan->findText(varsayilan)));
    isaret->clear();
    isaret->addItems(freeConditionOperators());
    isaret->setCurrentIndex(0);
}

void SerbestKosul::setEnabled(bool on)
{
    alan->setEnabled(on);
    isaret->setEnabled(on);
    deger->setEnabled(on);
    // The text is lost for good: switching the row on again brings back an empty value.
    if (!on) deger->clear();
}

SerbestKosul serbestKosulEkle(QWidget* sahip, QGridLayout* grid, int satir, const QString& baslik, const QString& ad)
{
    SerbestKosul k;
    auto* etiket = new QLabel(baslik, sahip);
    etiket->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    k.alan = new QComboBox(sahip);
    k.alan->setObjectName(QStringLiteral("fldname") + ad);
    k.alan->setMinimumWidth(130);
    k.isaret = new QComboBox(sahip);
    k.isaret->setObjectName(QStringLiteral("fldsign") + ad);
    k.isaret->setMinimumWidth(80);
    k.deger = new QLineEdit(sahip);
    k.deger->setObjectName(QStringLiteral("fldvalue") + ad);
    k.deger->setMinimumWidth(150);
    grid->addWidget(etiket, satir, 0);
    grid->addWidget(k.alan, satir, 1);
    grid->addWidget(k.isaret, satir, 2);
    grid->addWidget(k.deger, satir, 3);
    return k;
}

// Each target pointer is written through, so none may be null. The first row sits at grid row 0
// but is named "fldname1". The grid comes back without a parent, and the caller has to put it into
// a layout.
QGridLayout* serbestKosullar(QWidget* sahip, const QList<std::pair<QString, SerbestKosul*>>& satirlar)
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(12, 0, 12, 0);
    for (qsizetype i = 0; i < satirlar.size(); ++i)
        *satirlar[i].second = serbestKosulEkle(sahip, grid, int(i), satirlar[i].first, QString::number(i + 1));
    grid->setColumnMinimumWidth(0, 100);
    grid->setColumnStretch(3, 1);
    return grid;
}

} // namespace vx
