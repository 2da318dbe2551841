#pragma once

#include "foundation/routines/dataset_routines.h"

class DataSet;
class QObject;

// The dataset routines' view of a table layer dataset: Active, Open, Close and Refresh forwarded
// to it. One adapter per dataset, owned by the dataset, so it lives exactly as long as the
// dataset does, also when a handler deletes the dataset in the middle of a walk.
DataSetAccess& TableDataSetAccess(DataSet& dataSet);

// The adapter of `component` when it is a table layer dataset; null otherwise.
DataSetAccess* TableDataSetAccessOf(QObject* component);
