#pragma once
// The cube viewer, opened by forms that do not link the report engine; the report engine
// installs it in its registration. While none is installed a call does nothing.
#include "core/seam.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace vx {

class DataSet;

// What a field is in the cube, where it starts and how its summary counts.
enum TDimSumType { dsUnknown = 0, dsDimension = 1, dsSummary = 2 };
enum TDimGroup { dgRow = 0, dgCol = 1, dgPage = 2, dgNone = 3 };
enum TFunctionTipleri { ftCount = 0, ftSum = 1, ftAverage = 2 };

// The dataset, the caption, then field names, captions, roles, start areas and summary
// functions as parallel lists, the owner form.
using CubeAnalizAcFn = void(DataSet* Data, const QString& Caption, const QStringList& Fields, const QStringList& Captions,
                            const QList<TDimSumType>& Roles, const QList<TDimGroup>& Groups,
                            const QList<TFunctionTipleri>& Functions, QWidget* Owner);
Seam<CubeAnalizAcFn>& cubeAnalizAcSeam();

} // namespace vx
