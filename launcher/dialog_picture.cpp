/*
 * Decodes picture bytes into packed RGB rows with stb_image, and loads the dialog's embedded
 * picture through the resource loader before decoding it.
 */
#include "launcher/dialog_picture.h"

#include <stb_image.h>

#include <limits>

#include "assets/resources.h"

bool decodePicture(const std::vector<std::uint8_t>& bytes, RgbPicture& picture) {
  // stb_image takes the length as an int, so any byte count beyond its range is refused before the
  // cast.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  int width = 0;
  int height = 0;
  int channels = 0;
  // The last argument asks for three channels whatever the file holds; channels still reports the
  // file's own count.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 3);
  if (data == nullptr) return false;
  const bool empty = width <= 0 || height <= 0;
  if (!empty) {
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(data, data + static_cast<std::size_t>(width) * height * 3);
  }
  // On failure picture is left as it was; the decoder's buffer is freed on both paths.
  stbi_image_free(data);
  return !empty;
}

bool loadDialogPicture(RgbPicture& picture) {
  std::vector<std::uint8_t> bytes;
  return loadResource("101", bytes) && decodePicture(bytes, picture);
}
