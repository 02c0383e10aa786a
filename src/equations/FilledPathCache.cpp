/*
 * Fills an outline in one colour and keeps the picture, so that the same outline at another
 * whole-pixel position is copied instead of filled again. Pictures are found by colour and by
 * points taken relative to a whole-pixel corner. One cache serves all threads, and its mutex stays
 * locked from the lookup until the picture is drawn, because Find and Add return pointers into the
 * cache that another thread's Add could otherwise evict.
 */
#include "equations/FilledPathCache.h"

#include "equations/PathData.h"
#include "imaging/PaintScope.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Larger outlines (a sign stretched over a tall body) are filled directly: they are rare, and
// their pictures would crowd out the common ones.
constexpr int kLargestSide = 256;
constexpr std::size_t kMostPictures = 256;

struct TKey {
    std::vector<TPathPoint> Points;
    QRgb Color { 0 };
    // Computed once by whoever fills the key, after colour and points are final; TKeyHash only
    // hands it out.
    std::size_t Hash { 0 };

    bool operator==(const TKey& o) const
    {
        // Cheap tests first; equal hashes do not prove equal outlines, so the points are still
        // compared.
        if (Hash != o.Hash || Color != o.Color || Points.size() != o.Points.size())
            return false;
        for (std::size_t i = 0; i < Points.size(); ++i)
            if (Points[i].Kind != o.Points[i].Kind || Points[i].Point != o.Points[i].Point)
                return false;
        return true;
    }
};

struct TKeyHash {
    std::size_t operator()(const TKey& k) const { return k.Hash; }
};

// The most recently used first; the map finds an entry of the list.
class TCache {
public:
    struct TEntry {
        TKey Key;
        QImage Picture;
    };

    const QImage* Find(const TKey& k)
    {
        const auto it = FIndex.find(k);
        if (it == FIndex.end())
            return nullptr;
        // Splicing moves the entry to the front without invalidating its iterator, so the map
        // needs no update.
        FList.splice(FList.begin(), FList, it->second);
        return &it->second->Picture;
    }

    const QImage* Add(TKey k, QImage picture)
    {
        if (FList.size() >= kMostPictures) {
            // The map entry goes first, because its key is read from the list entry removed next.
            FIndex.erase(FList.back().Key);
            FList.pop_back();
        }
        // Both containers hold the key, so it is copied here and moved only afterwards. The caller
        // adds only after Find has failed under the same lock, so the key is new.
        FList.push_front({ k, std::move(picture) });
        FIndex.emplace(std::move(k), FList.begin());
        return &FList.front().Picture;
    }

    void Clear()
    {
        FIndex.clear();
        FList.clear();
    }

    std::mutex Mutex;

private:
    std::list<TEntry> FList;
    std::unordered_map<TKey, std::list<TEntry>::iterator, TKeyHash> FIndex;
};

TCache& Cache()
{
    static TCache cache;
    return cache;
}

} // namespace

void FillPathCached(QPainter& APainter, const TPathData& APath, const QColor& AColor)
{
    const QTransform& t = APainter.transform();
    const QRectF bounds = APath.GetBounds();
    const QPointF shift(t.dx(), t.dy());
    // Only where the picture lands on whole pixels unscaled does it match filling the outline.
    const bool plain = t.type() <= QTransform::TxTranslate && shift == QPointF(std::round(shift.x()), std::round(shift.y()));
    // A side of 254 is the longest still cached: 254 + 2 does not exceed 256.
    if (!plain || bounds.width() + 2 > kLargestSide || bounds.height() + 2 > kLargestSide) {
        APainter.fillPath(APath.ToPainterPath(), AColor);
        return;
    }
    // The picture's corner on a whole pixel at or above and left of the outline.
    const QPoint corner(int(std::floor(bounds.left())), int(std::floor(bounds.top())));
    TKey key;
    key.Color = AColor.rgba();
    key.Points.reserve(std::size_t(APath.Count()));
    std::size_t h = qHash(key.Color);
    for (const TPathPoint& p : APath.PointList()) {
        // Only the fraction of the position survives: outlines starting at x 10.25 and 37.25 share
        // a picture, one at 10.5 gets its own.
        const QPointF at = p.Point - QPointF(corner);
        key.Points.push_back({ p.Kind, at });
        h = qHashMulti(h, int(p.Kind), at.x(), at.y());
    }
    key.Hash = h;

    TCache& cache = Cache();
    std::lock_guard lock(cache.Mutex);
    const QImage* picture = cache.Find(key);
    if (!picture) {
        // Bounds from 10.25 to 17.5 give corner 10 and a width of 18 - 10 + 1 = 9, which leaves a
        // spare column on the right for soft edges.
        QImage image(int(std::ceil(bounds.right())) - corner.x() + 1, int(std::ceil(bounds.bottom())) - corner.y() + 1,
            QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        TPathData at = APath;
        at.Translate(-corner.x(), -corner.y());
        p.fillPath(at.ToPainterPath(), AColor);
        p.end();
        picture = cache.Add(std::move(key), std::move(image));
    }
    DrawUnscaledImage(APainter, QRectF(corner, picture->size()), *picture, QRectF(picture->rect()));
}

void ClearFilledPathCache()
{
    TCache& cache = Cache();
    std::lock_guard lock(cache.Mutex);
    cache.Clear();
}
