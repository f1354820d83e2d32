#pragma once
#include <QWidget>

// The gallery's pieces, each a widget showing one part of the layers.
QWidget* MakeSpreadGallery(QWidget* parent);
QWidget* MakeCGridGallery(QWidget* parent);
QWidget* MakeBarChart(QWidget* parent);
QWidget* MakePieChart(QWidget* parent);
