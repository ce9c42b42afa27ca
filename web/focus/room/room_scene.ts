// The focus room: a small room drawn with three, a character that walks between the activity
// spots, day and night lighting, picking, and a paced frame loop that runs only while something
// moves. Everything is built by code; every geometry, material and texture is tracked so that
// disposal frees them all.
import * as THREE from 'three';
import { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import {
  ACTIVITY_SPOTS, frameStep, isPickClick, isRoomActivity, planWalkPath, walkStep, type FloorPoint, type RoomActivity, type RoomGender,
} from '../room_walk';

export interface FocusRoomScene {
  go(activity: RoomActivity): void;
  setGender(gender: RoomGender): void;
  setRunning(running: boolean): void;
  setRenderingActive(active: boolean): void;
  setDay(day: boolean): void;
  resetCamera(): void;
  dispose(): void;
  /** Live tracked geometries, materials and textures (0 after `dispose`). */
  resourceCount(): number;
}

export interface RendererLike {
  domElement: HTMLCanvasElement;
  shadowMap: { enabled: boolean; type: THREE.ShadowMapType };
  outputColorSpace: string;
  toneMapping: THREE.ToneMapping;
  toneMappingExposure: number;
  setPixelRatio(ratio: number): void;
  setSize(width: number, height: number, updateStyle?: boolean): void;
  setClearColor(color: number, alpha: number): void;
  render(scene: THREE.Scene, camera: THREE.Camera): void;
  dispose(): void;
}

export interface RoomSceneDeps {
  createRenderer(): RendererLike;
  requestFrame(cb: (t: number) => void): number;
  cancelFrame(id: number): void;
  reducedMotion(): boolean;
  doc: Document;
  ResizeObserver?: typeof ResizeObserver;
  onContextLost?(): void;
}

export function defaultRoomDeps(onContextLost?: () => void): RoomSceneDeps {
  return {
    createRenderer: () => new THREE.WebGLRenderer({ antialias: true, alpha: true }) as unknown as RendererLike,
    requestFrame: (cb) => requestAnimationFrame(cb),
    cancelFrame: (id) => cancelAnimationFrame(id),
    reducedMotion: () => typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches,
    doc: document,
    ResizeObserver: typeof ResizeObserver === 'undefined' ? undefined : ResizeObserver,
    onContextLost,
  };
}

type Disposable = { dispose(): void };

class Tracker {
  private readonly live = new Set<Disposable>();
  add<T extends Disposable>(item: T): T {
    this.live.add(item);
    return item;
  }
  get size(): number {
    return this.live.size;
  }
  disposeAll(): void {
    for (const item of this.live) item.dispose();
    this.live.clear();
  }
}

const CAMERA_TARGET = new THREE.Vector3(0, 1.55, 0);
const CAMERA_START = new THREE.Vector3(11, 1.55 + Math.hypot(11, 11) * Math.tan((10 * Math.PI) / 180), 11);

/** Four 256 × 256 canvas textures: wood, fabric, rug and a soft round shadow. */
export function createRoomTextures(doc: Document, track: Tracker) {
  const make = (draw: (ctx: CanvasRenderingContext2D) => void, repeat = 1) => {
    const canvas = doc.createElement('canvas');
    canvas.width = 256;
    canvas.height = 256;
    let ctx: CanvasRenderingContext2D | null = null;
    try {
      ctx = canvas.getContext('2d');
    } catch {
      ctx = null;
    }
    if (ctx) draw(ctx);
    const texture = track.add(new THREE.CanvasTexture(canvas));
    texture.wrapS = THREE.RepeatWrapping;
    texture.wrapT = THREE.RepeatWrapping;
    texture.repeat.set(repeat, repeat);
    texture.anisotropy = 4;
    texture.colorSpace = THREE.SRGBColorSpace;
    return texture;
  };
  const wood = make((ctx) => {
    ctx.fillStyle = '#b98555';
    ctx.fillRect(0, 0, 256, 256);
    for (let i = 0; i < 100; i += 1) {
      const y = (i * 2.56 + Math.sin(i * 1.7) * 3) % 256;
      ctx.strokeStyle = `rgba(90, 52, 24, ${0.08 + (i % 5) * 0.03})`;
      ctx.lineWidth = 1 + (i % 3) * 0.5;
      ctx.beginPath();
      for (let x = 0; x <= 256; x += 16) ctx.lineTo(x, y + Math.sin(x / 30 + i) * 2.2);
      ctx.stroke();
    }
  });
  const fabric = make((ctx) => {
    ctx.fillStyle = '#7d8fa8';
    ctx.fillRect(0, 0, 256, 256);
    ctx.fillStyle = 'rgba(255,255,255,0.07)';
    for (let i = 0; i < 256; i += 4) {
      ctx.fillRect(i, 0, 1, 256);
      ctx.fillRect(0, i, 256, 1);
    }
  }, 1.5);
  const rug = make((ctx) => {
    ctx.fillStyle = '#c9a27e';
    ctx.fillRect(0, 0, 256, 256);
    ctx.strokeStyle = '#8c5a3c';
    ctx.lineWidth = 10;
    ctx.strokeRect(12, 12, 232, 232);
    ctx.fillStyle = '#a8744f';
    for (let x = 40; x < 230; x += 24) {
      for (let y = 40; y < 230; y += 24) {
        ctx.beginPath();
        ctx.moveTo(x, y - 5);
        ctx.lineTo(x + 5, y);
        ctx.lineTo(x, y + 5);
        ctx.lineTo(x - 5, y);
        ctx.fill();
      }
    }
  });
  const shadow = make((ctx) => {
    const g = ctx.createRadialGradient(128, 128, 10, 128, 128, 128);
    g.addColorStop(0, 'rgba(0,0,0,0.5)');
    g.addColorStop(1, 'rgba(0,0,0,0)');
    ctx.fillStyle = g;
    ctx.fillRect(0, 0, 256, 256);
  });
  return { wood, fabric, rug, shadow };
}

interface Kit {
  track: Tracker;
  mat(params: THREE.MeshStandardMaterialParameters): THREE.MeshStandardMaterial;
  box(w: number, h: number, d: number, m: THREE.Material, x: number, y: number, z: number, parent: THREE.Object3D): THREE.Mesh;
  cyl(rt: number, rb: number, h: number, m: THREE.Material, x: number, y: number, z: number, parent: THREE.Object3D): THREE.Mesh;
  sphere(r: number, m: THREE.Material, x: number, y: number, z: number, parent: THREE.Object3D): THREE.Mesh;
}

function makeKit(track: Tracker): Kit {
  const place = (geometry: THREE.BufferGeometry, m: THREE.Material, x: number, y: number, z: number, parent: THREE.Object3D) => {
    const mesh = new THREE.Mesh(track.add(geometry), m);
    mesh.position.set(x, y, z);
    mesh.castShadow = true;
    mesh.receiveShadow = true;
    parent.add(mesh);
    return mesh;
  };
  return {
    track,
    mat: (params) => track.add(new THREE.MeshStandardMaterial({ roughness: 0.75, ...params })),
    box: (w, h, d, m, x, y, z, parent) => place(new THREE.BoxGeometry(w, h, d), m, x, y, z, parent),
    cyl: (rt, rb, h, m, x, y, z, parent) => place(new THREE.CylinderGeometry(rt, rb, h, 20), m, x, y, z, parent),
    sphere: (r, m, x, y, z, parent) => place(new THREE.SphereGeometry(r, 20, 14), m, x, y, z, parent),
  };
}

const tag = (object: THREE.Object3D, activity: RoomActivity) => {
  object.traverse((o) => {
    o.userData.activity = activity;
  });
};

interface DayParts {
  pane: THREE.MeshStandardMaterial;
  moon: THREE.MeshBasicMaterial;
  sunDisc: THREE.MeshBasicMaterial;
  beams: THREE.MeshBasicMaterial;
}

/** Floor, walls, window and the furniture; returns the pickable objects and the day-driven parts. */
function buildRoom(scene: THREE.Scene, kit: Kit, textures: ReturnType<typeof createRoomTextures>) {
  const { box, cyl, sphere, mat, track } = kit;
  const pickables: THREE.Object3D[] = [];
  const tones = ['#b07a4c', '#a56f43', '#bb8657', '#9f6a40'].map((c) => mat({ color: c, map: textures.wood, bumpMap: textures.wood, bumpScale: 0.02 }));
  const floor = new THREE.Group();
  for (let i = 0; i < 18; i += 1) {
    for (let j = 0; j < 4; j += 1) box(0.5, 0.06, 1.5, tones[(i + j * 3) % 4], -4.25 + i * 0.5, -0.03, -2.25 + j * 1.5, floor);
  }
  scene.add(floor);
  const wall = mat({ color: '#efe6da' });
  const trim = mat({ color: '#f8f4ee' });
  box(9, 4, 0.12, wall, 0, 2, -3.06, scene);
  box(0.12, 4, 6, wall, -4.56, 2, 0, scene);
  box(9, 0.14, 0.04, trim, 0, 0.07, -2.98, scene);
  box(0.04, 0.14, 6, trim, -4.48, 0.07, 0, scene);
  box(9, 0.1, 0.08, trim, 0, 3.95, -2.98, scene);

  // window in the back wall, with sky pane, moon and sun
  const windowGroup = new THREE.Group();
  const frame = mat({ color: '#ffffff' });
  const pane = mat({ color: '#1b2a4a', emissive: '#1b2a4a', emissiveIntensity: 0.4, roughness: 0.2 });
  box(2.2, 1.7, 0.04, pane, -1.55, 2.25, -2.99, windowGroup);
  for (const [w, h, x, y] of [[2.36, 0.08, -1.55, 3.14], [2.36, 0.08, -1.55, 1.36], [0.08, 1.8, -2.69, 2.25], [0.08, 1.8, -0.41, 2.25], [0.05, 1.7, -1.55, 2.25]] as const) {
    box(w, h, 0.08, frame, x, y, -2.96, windowGroup);
  }
  box(2.5, 0.06, 0.24, frame, -1.55, 1.3, -2.88, windowGroup);
  const moon = track.add(new THREE.MeshBasicMaterial({ color: '#f6f1c7', transparent: true, opacity: 1 }));
  const moonMesh = new THREE.Mesh(track.add(new THREE.CircleGeometry(0.18, 24)), moon);
  moonMesh.position.set(-1.1, 2.8, -2.95);
  windowGroup.add(moonMesh);
  const sunDisc = track.add(new THREE.MeshBasicMaterial({ color: '#ffd36b', transparent: true, opacity: 0 }));
  const sunMesh = new THREE.Mesh(track.add(new THREE.CircleGeometry(0.2, 24)), sunDisc);
  sunMesh.position.set(-2.0, 2.75, -2.95);
  windowGroup.add(sunMesh);
  const curtain = mat({ color: '#d98f7a', map: textures.fabric });
  box(0.35, 2.1, 0.06, curtain, -2.95, 2.2, -2.9, windowGroup);
  box(0.35, 2.1, 0.06, curtain, -0.15, 2.2, -2.9, windowGroup);
  cyl(0.02, 0.02, 3.1, frame, -1.55, 3.3, -2.9, windowGroup).rotation.z = Math.PI / 2;
  for (let i = 0; i < 8; i += 1) {
    const ring = new THREE.Mesh(track.add(new THREE.TorusGeometry(0.035, 0.008, 6, 12)), frame);
    ring.position.set(-3.0 + i * 0.4, 3.3, -2.9);
    windowGroup.add(ring);
  }
  tag(windowGroup, 'window');
  pickables.push(windowGroup);
  scene.add(windowGroup);

  // desk with drawers, chair, laptop, lamp and mug
  const desk = new THREE.Group();
  const deskWood = mat({ color: '#8a5a36', map: textures.wood, bumpMap: textures.wood, bumpScale: 0.02 });
  box(1.7, 0.06, 0.8, deskWood, -1.3, 1.2, -2.2, desk);
  box(0.06, 1.17, 0.76, deskWood, -2.1, 0.6, -2.2, desk);
  box(0.5, 1.17, 0.76, deskWood, -0.7, 0.6, -2.2, desk);
  for (let i = 0; i < 3; i += 1) box(0.42, 0.3, 0.02, mat({ color: '#9b6a44' }), -0.7, 0.3 + i * 0.36, -1.81, desk);
  const laptop = mat({ color: '#c9ccd3', metalness: 0.4, roughness: 0.4 });
  box(0.6, 0.03, 0.4, laptop, -1.35, 1.245, -2.1, desk);
  const screen = box(0.6, 0.4, 0.02, laptop, -1.35, 1.45, -2.3, desk);
  screen.rotation.x = -0.25;
  const key = mat({ color: '#444851' });
  for (let r = 0; r < 3; r += 1) for (let c = 0; c < 8; c += 1) box(0.05, 0.008, 0.05, key, -1.6 + c * 0.07, 1.265, -2.2 + r * 0.07, desk);
  const lampMetal = mat({ color: '#2f3440', metalness: 0.5 });
  cyl(0.1, 0.12, 0.03, lampMetal, -1.95, 1.245, -2.4, desk);
  cyl(0.015, 0.015, 0.5, lampMetal, -1.95, 1.5, -2.4, desk);
  cyl(0.06, 0.14, 0.14, mat({ color: '#f2c36b', emissive: '#f2c36b', emissiveIntensity: 0.5 }), -1.85, 1.75, -2.35, desk);
  cyl(0.05, 0.045, 0.11, mat({ color: '#e06c5a' }), -0.85, 1.285, -2.0, desk);
  const chairMat = mat({ color: '#56657a', map: textures.fabric });
  box(0.5, 0.06, 0.5, chairMat, -1.3, 0.7, -1.45, desk);
  box(0.5, 0.6, 0.06, chairMat, -1.3, 1.0, -1.2, desk);
  for (const [x, z] of [[-1.52, -1.67], [-1.08, -1.67], [-1.52, -1.23], [-1.08, -1.23]]) cyl(0.02, 0.02, 0.68, lampMetal, x, 0.34, z, desk);
  tag(desk, 'desk');
  pickables.push(desk);
  scene.add(desk);

  // sofa with arms, cushions and pillows; coffee table with tray and cup
  const sofa = new THREE.Group();
  const upholstery = mat({ color: '#6f86a6', map: textures.fabric, bumpMap: textures.fabric, bumpScale: 0.01 });
  box(0.9, 0.45, 2.2, upholstery, 2.55, 0.32, 0, sofa);
  box(0.25, 0.75, 2.2, upholstery, 2.95, 0.78, 0, sofa);
  box(0.9, 0.6, 0.2, upholstery, 2.55, 0.6, -1.15, sofa);
  box(0.9, 0.6, 0.2, upholstery, 2.55, 0.6, 1.15, sofa);
  box(0.75, 0.14, 1.0, upholstery, 2.5, 0.62, -0.52, sofa);
  box(0.75, 0.14, 1.0, upholstery, 2.5, 0.62, 0.52, sofa);
  box(0.14, 0.4, 0.4, mat({ color: '#e8c26b' }), 2.78, 0.9, -0.7, sofa).rotation.z = 0.2;
  box(0.14, 0.4, 0.4, mat({ color: '#e58e73' }), 2.78, 0.9, 0.7, sofa).rotation.z = 0.2;
  tag(sofa, 'sofa');
  pickables.push(sofa);
  scene.add(sofa);
  const table = new THREE.Group();
  cyl(0.45, 0.45, 0.05, deskWood, 1.2, 0.55, 0.9, table);
  for (let i = 0; i < 3; i += 1) {
    const a = (i / 3) * Math.PI * 2;
    const leg = cyl(0.025, 0.02, 0.55, deskWood, 1.2 + Math.cos(a) * 0.3, 0.27, 0.9 + Math.sin(a) * 0.3, table);
    leg.rotation.set(Math.sin(a) * 0.15, 0, -Math.cos(a) * 0.15);
  }
  box(0.4, 0.02, 0.28, mat({ color: '#d7c3a3' }), 1.2, 0.585, 0.9, table);
  cyl(0.04, 0.035, 0.07, mat({ color: '#ffffff' }), 1.25, 0.63, 0.88, table);
  scene.add(table);

  // rug
  const rugMesh = new THREE.Mesh(track.add(new THREE.PlaneGeometry(2.6, 1.8)), mat({ map: textures.rug }));
  rugMesh.rotation.x = -Math.PI / 2;
  rugMesh.position.set(1.2, 0.005, 0.5);
  rugMesh.receiveShadow = true;
  scene.add(rugMesh);

  // shelves with books and a picture on the left wall; the clock; a small shelf with a vase
  const shelf = mat({ color: '#8f623f' });
  const bookColours = ['#d9694f', '#4f86c6', '#e6b450', '#5aa37a', '#8c6bb1'];
  for (let s = 0; s < 2; s += 1) {
    box(0.28, 0.04, 1.4, shelf, -4.34, 2.4 + s * 0.55, 1.0, scene);
    for (let b = 0; b < 7; b += 1) {
      box(0.2, 0.3 + (b % 3) * 0.04, 0.1, mat({ color: bookColours[(b + s) % 5] }), -4.34, 2.58 + s * 0.55 + (b % 3) * 0.02, 0.45 + b * 0.15, scene);
    }
  }
  box(0.04, 0.7, 0.9, mat({ color: '#3b4a63' }), -4.48, 2.4, -1.2, scene);
  box(0.03, 0.6, 0.8, mat({ color: '#9fc5e8' }), -4.46, 2.4, -1.2, scene);
  const clockFace = cyl(0.3, 0.3, 0.04, mat({ color: '#fbfaf7' }), 1.8, 2.9, -2.98, scene);
  clockFace.rotation.x = Math.PI / 2;
  for (let i = 0; i < 12; i += 1) {
    const a = (i / 12) * Math.PI * 2;
    box(0.02, 0.06, 0.01, key, 1.8 + Math.sin(a) * 0.24, 2.9 + Math.cos(a) * 0.24, -2.95, scene).rotation.z = -a;
  }
  box(1.0, 0.04, 0.3, shelf, 3.3, 1.8, -2.85, scene);
  for (let b = 0; b < 4; b += 1) box(0.08, 0.26, 0.2, mat({ color: bookColours[b] }), 2.95 + b * 0.1, 1.95, -2.85, scene);
  cyl(0.07, 0.05, 0.24, mat({ color: '#6fb3a8' }), 3.6, 1.94, -2.85, scene);

  // plant pot with nine stems and leaves
  const plant = new THREE.Group();
  cyl(0.3, 0.22, 0.5, mat({ color: '#c56b47' }), -3.74, 0.25, 2.07, plant);
  const stem = mat({ color: '#4c7a3a' });
  const leaf = mat({ color: '#5fa052', side: THREE.DoubleSide });
  for (let i = 0; i < 9; i += 1) {
    const a = (i / 9) * Math.PI * 2;
    const h = 0.5 + (i % 3) * 0.18;
    const s = cyl(0.012, 0.015, h, stem, -3.74 + Math.cos(a) * 0.08, 0.5 + h / 2, 2.07 + Math.sin(a) * 0.08, plant);
    s.rotation.set(Math.sin(a) * 0.25, 0, -Math.cos(a) * 0.25);
    const l = sphere(0.11, leaf, -3.74 + Math.cos(a) * 0.22, 0.5 + h, 2.07 + Math.sin(a) * 0.22, plant);
    l.scale.set(1, 0.35, 0.6);
    l.rotation.y = -a;
    l.userData.activity = 'plant';
  }
  tag(plant, 'plant');
  pickables.push(plant);
  scene.add(plant);

  // floor lamp
  cyl(0.18, 0.2, 0.04, lampMetal, 3.6, 0.02, 2.3, scene);
  cyl(0.02, 0.02, 1.8, lampMetal, 3.6, 0.92, 2.3, scene);
  cyl(0.18, 0.28, 0.32, mat({ color: '#f6e3c0', emissive: '#f6d9a0', emissiveIntensity: 0.5 }), 3.6, 1.9, 2.3, scene);

  // shadow decals and sunbeams
  const decal = track.add(new THREE.MeshBasicMaterial({ map: textures.shadow, transparent: true, depthWrite: false }));
  for (const [x, z, w, d] of [[2.55, 0, 1.3, 2.6], [-1.3, -2.2, 2.0, 1.1], [-3.74, 2.07, 0.9, 0.9], [1.2, 0.9, 1.1, 1.1], [-1.3, -1.45, 0.8, 0.8]] as const) {
    const m = new THREE.Mesh(track.add(new THREE.PlaneGeometry(w, d)), decal);
    m.rotation.x = -Math.PI / 2;
    m.position.set(x, 0.008, z);
    scene.add(m);
  }
  const beams = track.add(new THREE.MeshBasicMaterial({ color: '#fff3c4', transparent: true, opacity: 0, depthWrite: false }));
  for (let i = 0; i < 4; i += 1) {
    const m = new THREE.Mesh(track.add(new THREE.PlaneGeometry(0.45, 1.4)), beams);
    m.rotation.set(-Math.PI / 2, 0, 0.5);
    m.position.set(-2.2 + i * 0.5, 0.01, -1.4);
    scene.add(m);
  }
  const day: DayParts = { pane, moon, sunDisc, beams };
  return { pickables, day };
}

interface Limb {
  root: THREE.Group;
  upper: THREE.Group;
  lower: THREE.Group;
}

/** Bends a two-segment limb (rooted at its group) so its end reaches `target` in the parent's space. */
export function solveTwoBone(upperLength: number, lowerLength: number, distance: number): { shoulder: number; elbow: number } {
  const d = Math.min(upperLength + lowerLength - 1e-4, Math.max(Math.abs(upperLength - lowerLength) + 1e-4, distance));
  const cosElbow = (upperLength ** 2 + lowerLength ** 2 - d ** 2) / (2 * upperLength * lowerLength);
  const cosShoulder = (upperLength ** 2 + d ** 2 - lowerLength ** 2) / (2 * upperLength * d);
  return { shoulder: Math.acos(Math.min(1, Math.max(-1, cosShoulder))), elbow: Math.PI - Math.acos(Math.min(1, Math.max(-1, cosElbow))) };
}

const UPPER_ARM = 0.29;
const LOWER_ARM = 0.3;

function createRoomCharacter(kit: Kit) {
  const { mat, box, cyl, sphere, track } = kit;
  const root = new THREE.Group();
  const skin = mat({ color: '#f1c7a5' });
  const hair = mat({ color: '#3b2a20' });
  const shirt = mat({ color: '#4f86c6' });
  const pants = mat({ color: '#394257' });
  const shoe = mat({ color: '#2a2a2a' });
  const torso = new THREE.Group();
  torso.position.y = 0.95;
  root.add(torso);
  const body = new THREE.Mesh(track.add(new THREE.CapsuleGeometry(0.17, 0.32, 6, 12)), shirt);
  body.position.y = 0.3;
  body.castShadow = true;
  torso.add(body);
  const head = new THREE.Group();
  head.position.y = 0.72;
  torso.add(head);
  sphere(0.16, skin, 0, 0.0, 0, head);
  const hairShort = sphere(0.168, hair, 0, 0.04, -0.02, head);
  hairShort.scale.set(1, 0.8, 1);
  const hairLong = box(0.3, 0.32, 0.08, hair, 0, -0.08, -0.12, head);
  hairLong.visible = false;
  const eyeMat = mat({ color: '#1d1d1d' });
  const eyes = [sphere(0.018, eyeMat, -0.055, 0.01, 0.145, head), sphere(0.018, eyeMat, 0.055, 0.01, 0.145, head)];
  const limb = (x: number, y: number, upperLen: number, lowerLen: number, m: THREE.Material, parent: THREE.Object3D, foot?: THREE.Material): Limb => {
    const rootGroup = new THREE.Group();
    rootGroup.position.set(x, y, 0);
    parent.add(rootGroup);
    const upper = new THREE.Group();
    rootGroup.add(upper);
    cyl(0.045, 0.04, upperLen, m, 0, -upperLen / 2, 0, upper);
    const lower = new THREE.Group();
    lower.position.y = -upperLen;
    upper.add(lower);
    cyl(0.04, 0.035, lowerLen, m, 0, -lowerLen / 2, 0, lower);
    if (foot) box(0.09, 0.06, 0.18, foot, 0, -lowerLen, 0.04, lower);
    else sphere(0.04, skin, 0, -lowerLen, 0, lower);
    return { root: rootGroup, upper, lower };
  };
  const arms = [limb(-0.22, 0.5, UPPER_ARM, LOWER_ARM, shirt, torso), limb(0.22, 0.5, UPPER_ARM, LOWER_ARM, shirt, torso)];
  const legs = [limb(-0.09, 0, 0.45, 0.45, pants, torso, shoe), limb(0.09, 0, 0.45, 0.45, pants, torso, shoe)];
  const props = {
    book: box(0.28, 0.2, 0.04, mat({ color: '#c0504d' }), 0, -LOWER_ARM, 0.08, arms[1].lower),
    cup: cyl(0.04, 0.035, 0.08, mat({ color: '#ffffff' }), 0, -LOWER_ARM - 0.03, 0.04, arms[1].lower),
    can: box(0.12, 0.12, 0.2, mat({ color: '#5aa37a' }), 0, -LOWER_ARM - 0.03, 0.08, arms[1].lower),
    pen: cyl(0.008, 0.008, 0.14, mat({ color: '#222' }), 0, -LOWER_ARM, 0.04, arms[1].lower),
  };
  const water = track.add(new THREE.MeshBasicMaterial({ color: '#8fc9ff', transparent: true, opacity: 0.43 }));
  const stream = new THREE.Mesh(track.add(new THREE.CylinderGeometry(0.01, 0.02, 0.4, 8)), water);
  stream.position.set(0, -LOWER_ARM - 0.2, 0.25);
  stream.rotation.x = 0.6;
  arms[1].lower.add(stream);

  const setGender = (gender: RoomGender) => {
    const female = gender === 'female';
    hairLong.visible = female;
    hair.color.set(female ? '#5a3522' : '#3b2a20');
    shirt.color.set(female ? '#d9798b' : '#4f86c6');
    pants.color.set(female ? '#5b4a6b' : '#394257');
    skin.color.set(female ? '#f4cfb2' : '#f1c7a5');
  };

  /** Points the arm's end at a hand target given in the character's own space. */
  const reach = (arm: Limb, target: THREE.Vector3) => {
    const origin = new THREE.Vector3();
    arm.root.getWorldPosition(origin);
    root.worldToLocal(origin);
    const local = target.clone().sub(origin);
    const distance = local.length();
    const { shoulder, elbow } = solveTwoBone(UPPER_ARM, LOWER_ARM, distance);
    const pitch = Math.atan2(local.z, -local.y);
    arm.upper.rotation.set(-(pitch + shoulder), 0, 0);
    arm.lower.rotation.set(elbow, 0, 0);
  };

  const pose = (activity: RoomActivity, t: number, walking: boolean, running: boolean, reduced: boolean, waterOn: boolean) => {
    for (const k of Object.keys(props) as (keyof typeof props)[]) props[k].visible = false;
    stream.visible = false;
    head.rotation.set(0, 0, 0);
    torso.position.y = 0.95;
    for (const leg of legs) {
      leg.upper.rotation.set(0, 0, 0);
      leg.lower.rotation.set(0, 0, 0);
    }
    if (walking) {
      const swing = Math.sin(9 * t);
      arms[0].upper.rotation.set(swing * 0.45, 0, 0);
      arms[1].upper.rotation.set(-swing * 0.45, 0, 0);
      arms[0].lower.rotation.set(-0.2, 0, 0);
      arms[1].lower.rotation.set(-0.2, 0, 0);
      legs[0].upper.rotation.x = -swing * 0.48;
      legs[1].upper.rotation.x = swing * 0.48;
      legs[0].lower.rotation.x = Math.max(0, swing) * 0.6;
      legs[1].lower.rotation.x = Math.max(0, -swing) * 0.6;
      return;
    }
    const seated = activity === 'desk' || activity === 'sofa';
    if (seated) {
      torso.position.y = 0.7;
      for (const leg of legs) {
        leg.upper.rotation.x = -1.48;
        leg.lower.rotation.x = 1.48;
      }
      head.rotation.x = -0.1;
    }
    if (activity === 'desk') {
      const write = running && !reduced ? Math.sin(5 * t) * 0.018 : 0;
      reach(arms[0], new THREE.Vector3(-0.18, 1.385 - 0.25, 0.46));
      reach(arms[1], new THREE.Vector3(0.18 + write, 1.385 - 0.25, 0.46));
      props.pen.visible = true;
    } else if (activity === 'sofa') {
      reach(arms[0], new THREE.Vector3(-0.2, 1.04 - 0.25, 0.36));
      reach(arms[1], new THREE.Vector3(0.2, 1.04 - 0.25, 0.36));
      props.book.visible = true;
    } else if (activity === 'window') {
      reach(arms[1], new THREE.Vector3(0.2, 1.32, 0.3));
      arms[0].upper.rotation.set(0, 0, 0);
      arms[0].lower.rotation.set(0, 0, 0);
      props.cup.visible = true;
    } else {
      reach(arms[1], new THREE.Vector3(0.25, 0.96, 0.38));
      arms[0].upper.rotation.set(0, 0, 0);
      arms[0].lower.rotation.set(0, 0, 0);
      props.can.visible = true;
      if (running && waterOn) {
        stream.visible = true;
        water.opacity = reduced ? 0.5 : 0.43 + Math.sin(8 * t) * 0.08;
        head.rotation.x = -0.12;
      }
    }
    if (!reduced) {
      // Blinks at 3.1, 7.3, 7.72 and 11.9 s of every 13 s; sway and breathing.
      const c = t % 13;
      let open = activity === 'window' ? 1 : 0.92;
      for (const at of [3.1, 7.3, 7.72, 11.9]) {
        const d = c - at;
        if (d >= 0 && d < 0.1) open *= 1 - d / 0.1;
        else if (d >= 0.1 && d < 0.28) open *= (d - 0.1) / 0.18;
      }
      for (const eye of eyes) eye.scale.y = Math.max(0.05, open);
      head.rotation.z = Math.sin(1.4 * t) * 0.018;
      if (seated) head.rotation.y = Math.sin(((2 * Math.PI) / 5.2) * t) * 0.08;
      body.scale.y = 1 + 0.006 * Math.sin(2 * t);
    } else {
      for (const eye of eyes) eye.scale.y = 1;
      body.scale.y = 1;
    }
  };
  return { root, pose, setGender };
}

export function createFocusRoomScene(container: HTMLElement, onPick: (activity: RoomActivity) => void, deps: RoomSceneDeps = defaultRoomDeps()): FocusRoomScene {
  const track = new Tracker();
  const kit = makeKit(track);
  const renderer = deps.createRenderer();
  const doc = deps.doc;
  let disposed = false;
  try {
    renderer.setPixelRatio(Math.min(doc.defaultView?.devicePixelRatio ?? 1, 1.7));
    renderer.setClearColor(0x000000, 0);
    renderer.shadowMap.enabled = true;
    renderer.shadowMap.type = THREE.PCFSoftShadowMap;
    renderer.outputColorSpace = THREE.SRGBColorSpace;
    renderer.toneMapping = THREE.ACESFilmicToneMapping;
    renderer.toneMappingExposure = 1.45;
    container.appendChild(renderer.domElement);
  } catch (error) {
    renderer.dispose();
    throw error;
  }

  const scene = new THREE.Scene();
  const camera = new THREE.OrthographicCamera(-5, 5, 5, -5, 0.1, 100);
  camera.position.copy(CAMERA_START);
  camera.lookAt(CAMERA_TARGET);
  const controls = new OrbitControls(camera, renderer.domElement);
  controls.target.copy(CAMERA_TARGET);
  controls.enableDamping = true;
  controls.dampingFactor = 0.12;
  controls.enablePan = false;
  controls.minZoom = 0.85;
  controls.maxZoom = 1.7;
  controls.zoomSpeed = 0.7;
  controls.rotateSpeed = 0.65;
  controls.minPolarAngle = 0.6;
  controls.maxPolarAngle = 1.48;
  controls.minAzimuthAngle = 0;
  controls.maxAzimuthAngle = Math.PI / 2;
  controls.update();

  const textures = createRoomTextures(doc, track);
  const { pickables, day } = buildRoom(scene, kit, textures);

  const hemi = new THREE.HemisphereLight('#dfe8ff', '#6b5a4a', 3);
  const sun = new THREE.DirectionalLight('#9db4ff', 1.8);
  sun.position.set(-3, 8, 5);
  sun.castShadow = true;
  sun.shadow.mapSize.set(2048, 2048);
  Object.assign(sun.shadow.camera, { left: -6, right: 6, top: 6, bottom: -6 });
  sun.shadow.normalBias = 0.035;
  const fill = new THREE.DirectionalLight('#bcd0ff', 1.2);
  fill.position.set(4, 6, -4);
  const ambient = new THREE.AmbientLight('#ffffff', 0.55);
  const deskLamp = new THREE.PointLight('#ffc878', 5.5, 4, 2);
  deskLamp.position.set(-1.85, 1.7, -2.3);
  const floorLamp = new THREE.PointLight('#ffd39a', 4.5, 5, 2);
  floorLamp.position.set(3.6, 1.9, 2.3);
  scene.add(hemi, sun, fill, ambient, deskLamp, floorLamp);

  const character = createRoomCharacter(kit);
  scene.add(character.root);

  // state
  let activity: RoomActivity = 'desk';
  let position: FloorPoint = { x: ACTIVITY_SPOTS.desk.x, z: ACTIVITY_SPOTS.desk.z };
  let path: FloorPoint[] = [];
  let running = false;
  let renderingActive = true;
  let dayTarget = 0;
  let dayFactor = 0;
  let clock = 0;
  let lastDrawn: number | null = null;
  let frame: number | null = null;
  // Frames are drawn only while something moves; a change that shows once asks for one frame.
  let dirty = true;
  let stepping = false;
  const nightSun = new THREE.Color('#9db4ff');
  const daySun = new THREE.Color('#ffe2b0');
  const nightPane = new THREE.Color('#1b2a4a');
  const dayPane = new THREE.Color('#bfe3ff');

  const placeCharacter = () => {
    const walking = path.length > 0;
    const spot = ACTIVITY_SPOTS[activity];
    const seatedDrop = !walking && (activity === 'desk' || activity === 'sofa') ? 0.025 : 0;
    const bob = walking ? Math.abs(Math.sin(9 * clock)) * 0.025 : 0;
    character.root.position.set(position.x, bob - seatedDrop, position.z);
    if (!walking) character.root.rotation.y = spot.facing;
  };

  const applyDay = () => {
    const d = dayFactor;
    ambient.intensity = 0.55 + (0.7 - 0.55) * d;
    hemi.intensity = 3 + 0.8 * d;
    sun.intensity = 1.8 + 2.2 * d;
    sun.color.copy(nightSun).lerp(daySun, d);
    deskLamp.intensity = 5.5 + (1 - 5.5) * d;
    floorLamp.intensity = 4.5 + (0.6 - 4.5) * d;
    day.pane.color.copy(nightPane).lerp(dayPane, d);
    day.pane.emissive.copy(day.pane.color);
    day.moon.opacity = 1 - d;
    day.sunDisc.opacity = d;
    day.beams.opacity = 0.16 * d;
  };

  const redraw = () => {
    dirty = true;
    if (!stepping) schedule();
  };

  const resize = () => {
    const width = Math.max(1, container.clientWidth);
    const height = Math.max(1, container.clientHeight);
    const aspect = width / height;
    const viewHeight = Math.max(10.4, 12.4 / aspect);
    const viewWidth = viewHeight * aspect;
    camera.left = -viewWidth / 2;
    camera.right = viewWidth / 2;
    camera.top = viewHeight / 2;
    camera.bottom = -viewHeight / 2;
    camera.updateProjectionMatrix();
    renderer.setSize(width, height, false);
    redraw();
  };

  const step = (now: number) => {
    frame = null;
    if (!shouldRun()) return;
    const dt = frameStep(now, lastDrawn);
    if (dt === null) {
      schedule();
      return;
    }
    stepping = true;
    lastDrawn = now;
    const walking = path.length > 0;
    const reduced = deps.reducedMotion();
    if (running || walking) clock += dt;
    const cameraMoving = controls.update();
    dayFactor += (dayTarget - dayFactor) * (1 - Math.exp(-3 * dt));
    const dayMoving = Math.abs(dayTarget - dayFactor) > 0.002;
    if (!dayMoving) dayFactor = dayTarget;
    applyDay();
    if (walking) {
      const next = walkStep(position, path, dt);
      const dx = next.position.x - position.x;
      const dz = next.position.z - position.z;
      if (Math.hypot(dx, dz) > 1e-6) character.root.rotation.y = Math.atan2(dx, dz);
      position = next.position;
      path = next.path;
    }
    placeCharacter();
    character.pose(activity, clock, path.length > 0, running, reduced, activity === 'plant');
    renderer.render(scene, camera);
    dirty = false;
    stepping = false;
    // While running the character breathes, blinks and writes, unless motion is reduced.
    if (path.length > 0 || (running && !reduced) || dayMoving || cameraMoving) schedule();
    else lastDrawn = null;
  };
  const moving = () => path.length > 0 || running || dayTarget !== dayFactor;
  const shouldRun = () => renderingActive && !disposed && doc.visibilityState !== 'hidden';
  const schedule = () => {
    if (frame === null && shouldRun()) frame = deps.requestFrame(step);
  };
  // The view is dragged, zoomed or eases out: frames until it rests.
  controls.addEventListener('change', redraw);
  const stop = () => {
    if (frame !== null) deps.cancelFrame(frame);
    frame = null;
    lastDrawn = null;
  };
  const onVisibility = () => {
    if (doc.visibilityState === 'hidden') stop();
    else if (dirty || moving()) schedule();
  };
  doc.addEventListener('visibilitychange', onVisibility);

  // picking: a press and a release within 7 px
  const raycaster = new THREE.Raycaster();
  let down: { x: number; y: number } | null = null;
  const canvas = renderer.domElement;
  const onDown = (e: PointerEvent) => {
    down = { x: e.clientX, y: e.clientY };
  };
  const onUp = (e: PointerEvent) => {
    const start = down;
    down = null;
    if (!start || !isPickClick(start, { x: e.clientX, y: e.clientY })) return;
    const rect = canvas.getBoundingClientRect();
    if (rect.width === 0 || rect.height === 0) return;
    const ndc = new THREE.Vector2(((e.clientX - rect.left) / rect.width) * 2 - 1, -((e.clientY - rect.top) / rect.height) * 2 + 1);
    raycaster.setFromCamera(ndc, camera);
    const hit = raycaster.intersectObjects(pickables, true).find((h) => isRoomActivity(h.object.userData.activity));
    if (hit) onPick(hit.object.userData.activity as RoomActivity);
  };
  const onLost = (e: Event) => {
    e.preventDefault();
    renderingActive = false;
    stop();
    deps.onContextLost?.();
  };
  canvas.addEventListener('pointerdown', onDown);
  canvas.addEventListener('pointerup', onUp);
  canvas.addEventListener('webglcontextlost', onLost);

  placeCharacter();
  character.pose(activity, 0, false, false, deps.reducedMotion(), false);
  applyDay();
  resize();
  const observer = deps.ResizeObserver ? new deps.ResizeObserver(resize) : null;
  observer?.observe(container);

  return {
    go(next) {
      if (!isRoomActivity(next) || (next === activity && path.length === 0)) return;
      path = planWalkPath(position, path.length > 0 ? null : activity, next);
      activity = next;
      redraw();
    },
    setGender(gender) {
      character.setGender(gender);
      redraw();
    },
    setRunning(flag) {
      running = flag;
      redraw();
    },
    setRenderingActive(flag) {
      renderingActive = flag;
      if (flag) redraw();
      else stop();
    },
    setDay(flag) {
      dayTarget = flag ? 1 : 0;
      redraw();
    },
    resetCamera() {
      camera.position.copy(CAMERA_START);
      camera.zoom = 1;
      camera.updateProjectionMatrix();
      controls.target.copy(CAMERA_TARGET);
      controls.update();
      redraw();
    },
    dispose() {
      if (disposed) return;
      disposed = true;
      stop();
      observer?.disconnect();
      doc.removeEventListener('visibilitychange', onVisibility);
      canvas.removeEventListener('pointerdown', onDown);
      canvas.removeEventListener('pointerup', onUp);
      canvas.removeEventListener('webglcontextlost', onLost);
      controls.removeEventListener('change', redraw);
      controls.dispose();
      sun.shadow.map?.dispose();
      track.disposeAll();
      renderer.dispose();
      canvas.remove();
    },
    resourceCount: () => track.size,
  };
}
