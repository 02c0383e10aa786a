#pragma once
// A model header that wants a widget.
#include <QString>
#include <QtWidgets/QPushButton>
