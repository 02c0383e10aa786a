#pragma once
// The pictures of the garden scene, drawn here: sky and hills, sun, cloud, tree, fence board,
// flowers, bee, butterfly, bird, leaf, basket and apple.

#include <QImage>
#include <QString>

#include <functional>

class QPainter;

// The picture of that name; a null image for a name without one.
QImage GardenPicture(const QString& name);

// A transparent w x h picture that paint draws on with antialiasing.
QImage PaintedPicture(int w, int h, const std::function<void(QPainter&)>& paint);
