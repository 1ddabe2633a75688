"""Contact sheet: every sprite on a checker background with its name."""
from PIL import Image, ImageDraw, ImageFont

from .canvas import FONT

CELL = 210
THUMB = 190
LABEL = 30
COLUMNS = 10


def _checker(w, h, step=12):
    im = Image.new("RGBA", (w, h), (205, 210, 220, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, step):
        for x in range((y // step) % 2 * step, w, step * 2):
            d.rectangle((x, y, x + step - 1, y + step - 1), fill=(235, 238, 244, 255))
    return im


def contact_sheet(items):
    rows = (len(items) + COLUMNS - 1) // COLUMNS
    sheet = Image.new("RGBA", (COLUMNS * CELL, rows * (CELL + LABEL)), (60, 64, 78, 255))
    font = ImageFont.truetype(FONT, 13)
    d = ImageDraw.Draw(sheet)
    for i, (path, image) in enumerate(items):
        x = (i % COLUMNS) * CELL
        y = (i // COLUMNS) * (CELL + LABEL)
        cell = _checker(THUMB, THUMB)
        scale = min(1.0, THUMB / image.width, THUMB / image.height)
        size = (max(1, round(image.width * scale)), max(1, round(image.height * scale)))
        thumb = image.resize(size, Image.LANCZOS)
        cell.alpha_composite(thumb, ((THUMB - thumb.width) // 2, (THUMB - thumb.height) // 2))
        sheet.paste(cell, (x + (CELL - THUMB) // 2, y + (CELL - THUMB) // 2))
        name = path.split("/", 1)[1]
        d.text((x + CELL // 2, y + CELL + 4), name, font=font, fill=(240, 240, 240, 255),
               anchor="mt")
        d.text((x + CELL // 2, y + CELL + 17), "%dx%d" % image.size, font=font,
               fill=(170, 175, 190, 255), anchor="mt")
    return sheet
