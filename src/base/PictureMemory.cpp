/*
 * Hands out picture memory as an anonymous mapping aligned to 2 MB and marked for huge pages,
 * wrapped in a QImage whose clean-up function unmaps it. Small or unsuitable requests fall back to
 * QImage's own allocation.
 */
#include "base/PictureMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>

namespace PictureMemory {

namespace {
constexpr std::size_t HugePage = std::size_t(2) << 20;

// What unmap needs, owned by the picture's clean-up from here on.
struct Mapping {
    void *start;
    std::size_t length;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}
} // namespace

QImage blankPicture(QSize size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth <= 0 || format == QImage::Format_Invalid)
        return QImage(size, format);
    // Lines start on 32-bit boundaries, as QImage's own.
    const qint64 bytesPerLine = (qint64(size.width()) * depth + 31) / 32 * 4;
    const qint64 bytes = bytesPerLine * size.height();
    // A 1920x1080 RGB32 picture has 7680 bytes a line and 8294400 in all, at least one huge page,
    // so it is mapped. The line length must fit QImage's int.
    if (bytes < qint64(HugePage) || bytesPerLine > std::numeric_limits<int>::max()
        || bytes > qint64(std::numeric_limits<std::size_t>::max() / 2))
        return QImage(size, format);

    // Whole huge pages, aligned on one: the kernel backs only aligned 2 MB ranges with them.
    const std::size_t length = (std::size_t(bytes) + HugePage - 1) & ~(HugePage - 1);
    // One extra huge page is mapped so that an aligned start lies inside; both ends are trimmed
    // after.
    void *mapped = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return QImage(size, format);
    const auto base = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (base + HugePage - 1) & ~std::uintptr_t(HugePage - 1);
    if (aligned > base)
        munmap(mapped, aligned - base);
    // If base lies 1 MB past a boundary, 1 MB is trimmed before the aligned start and HugePage
    // minus that head, also 1 MB, after its end.
    if (const std::uintptr_t tail = base + length + HugePage - (aligned + length))
        munmap(reinterpret_cast<void *>(aligned + length), tail);
    auto *start = reinterpret_cast<void *>(aligned);
    // Only a hint: without huge pages the memory still works in small pages.
    madvise(start, length, MADV_HUGEPAGE);

    auto *mapping = new Mapping{start, length};
    QImage picture(static_cast<uchar *>(start), size.width(), size.height(), qsizetype(bytesPerLine), format, unmap,
                   mapping);
    if (picture.isNull())
        unmap(mapping); // QImage refused it and never calls the clean-up
    return picture;
}

} // namespace PictureMemory
