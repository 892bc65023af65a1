# Run from the repository root: python3 tools/adcard/draw_house_ad.py [OUT.png]
# Draws the house advertisement picture: a craft flying through rings at dusk, coins ahead.
import zlib, struct, math
W, H = 960, 540
px = bytearray(W * H * 4)
def put(x, y, c, a=1.0):
    if 0 <= x < W and 0 <= y < H:
        i = (y * W + x) * 4
        for k in range(3):
            px[i+k] = int(px[i+k] * (1-a) + c[k] * a)
        px[i+3] = 255
# sky: deep blue at the top to warm orange at the horizon
for y in range(H):
    t = y / (H - 1)
    top = (24, 38, 92); mid = (92, 74, 160); low = (250, 150, 90)
    if t < 0.6:
        u = t / 0.6; c = [top[k] + (mid[k]-top[k]) * u for k in range(3)]
    else:
        u = (t-0.6)/0.4; c = [mid[k] + (low[k]-mid[k]) * u for k in range(3)]
    for x in range(W):
        i = (y*W+x)*4
        px[i:i+4] = bytes((int(c[0]), int(c[1]), int(c[2]), 255))
def disc(cx, cy, r, c, soft=1.5, alpha=1.0):
    for y in range(int(cy-r-2), int(cy+r+3)):
        for x in range(int(cx-r-2), int(cx+r+3)):
            d = math.hypot(x-cx, y-cy)
            a = max(0.0, min(1.0, (r - d) / soft + 0.5)) * alpha
            if a > 0: put(x, y, c, a)
def ring(cx, cy, rx, ry, w, c, alpha=1.0):
    for y in range(int(cy-ry-w-2), int(cy+ry+w+3)):
        for x in range(int(cx-rx-w-2), int(cx+rx+w+3)):
            dx, dy = (x-cx)/rx, (y-cy)/ry
            d = (math.hypot(dx, dy) - 1.0) * min(rx, ry)
            a = max(0.0, min(1.0, (w/2 - abs(d)) + 0.5)) * alpha
            if a > 0: put(x, y, c, a)
# sun and hills
disc(720, 380, 70, (255, 214, 140), soft=3)
for x in range(W):
    h1 = 430 + 25*math.sin(x/70.0) + 12*math.sin(x/23.0)
    h2 = 470 + 18*math.sin(x/55.0+1.3)
    for y in range(int(h1), H): put(x, y, (60, 40, 90), 1.0)
    for y in range(int(h2), H): put(x, y, (34, 24, 60), 1.0)
# rings receding to the right, largest nearest
for i, (cx, cy, s) in enumerate([(300, 250, 1.0), (500, 215, 0.72), (650, 200, 0.52), (760, 192, 0.38)]):
    ring(cx, cy, 48*s, 110*s, 16*s, (255, 236, 120), alpha=1.0 - i*0.12)
    ring(cx, cy, 48*s, 110*s, 6*s, (255, 255, 230), alpha=0.8 - i*0.1)
# coins along the path
for cx, cy, r in [(400, 235, 13), (575, 208, 10), (705, 196, 8)]:
    disc(cx, cy, r, (255, 196, 40)); disc(cx-r*0.25, cy-r*0.25, r*0.45, (255, 240, 160))
# the craft: a dart with a trail
for k in range(120):
    t = k / 119.0
    disc(60 + 150*t, 300 - 40*t + 10*math.sin(t*6), 3 + 5*t, (255, 120, 200), alpha=0.15 + 0.5*t)
cx, cy = 230, 262
pts = [(cx+46, cy-8), (cx-30, cy-30), (cx-14, cy), (cx-30, cy+22)]
def inside(x, y, poly):
    n = len(poly); c = False
    for i in range(n):
        x1, y1 = poly[i]; x2, y2 = poly[(i+1) % n]
        if (y1 > y) != (y2 > y) and x < (x2-x1)*(y-y1)/(y2-y1) + x1: c = not c
    return c
for y in range(cy-40, cy+40):
    for x in range(cx-40, cx+60):
        n = sum(inside(x+ox, y+oy, pts) for ox in (0.25, 0.75) for oy in (0.25, 0.75))
        if n: put(x, y, (245, 248, 255), n/4)
# stars
import random
random.seed(7)
for _ in range(90):
    x, y = random.randrange(W), random.randrange(int(H*0.45))
    disc(x, y, random.choice((0.8, 1.0, 1.4)), (255, 255, 255), alpha=random.uniform(0.4, 0.9))
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t+d) & 0xffffffff)
raw = b''.join(b'\x00' + bytes(px[y*W*4:(y+1)*W*4]) for y in range(H))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
import sys
open(sys.argv[1] if len(sys.argv) > 1 else 'content/ui/house_ad.png', 'wb').write(png)
